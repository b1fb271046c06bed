#pragma once
// The first scene: the first loader, and the maker's logo with its jingle on screen while the
// loading scene starts the services behind it.
namespace Content {

void BuildBootScene();

} // namespace Content
