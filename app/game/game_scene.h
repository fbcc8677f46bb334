#pragma once
// Assembly of the game's scene from code: the managers, screens and board under the scene's root.

namespace engine {
class Scene;
}

void BuildGameScene(engine::Scene& scene);
