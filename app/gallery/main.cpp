// The engine gallery: the same options as the game (--frames, --screenshot, --profile, --headless,
// --window ...).
#include "app/common/program_main.h"
#include "app/gallery/gallery_scene.h"

int main(int argc, char** argv) { return RunProgram(argc, argv, "mahjong-gallery", BuildGalleryScene); }
