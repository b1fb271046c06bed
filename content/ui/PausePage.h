#pragma once
// The pause box over a race: a title and the resume and home buttons.
namespace Engine {
class GameObject;
}

namespace UIRoot {

void BuildPause(Engine::GameObject& root);

} // namespace UIRoot
