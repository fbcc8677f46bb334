// The game.
#include "app/common/program_main.h"
#include "app/game/game_scene.h"

// Passes BuildGameScene to RunProgram, whose result becomes the exit code.
int main(int argc, char** argv) { return RunProgram(argc, argv, "mahjong", BuildGameScene); }
