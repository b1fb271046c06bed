#pragma once
// The race screen page: two question panels (the top one in running levels), the rank bar,
// the tutorial hint and the skip-question and cash buttons.
namespace Engine {
class GameObject;
}

namespace UIRoot {

void BuildHud(Engine::GameObject& root);

} // namespace UIRoot
