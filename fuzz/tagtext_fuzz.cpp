// Any text through the tag parser, then every lookup and reader on what it built.
#include "platform/runtime/Debug.h"
#include "qv/TagText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetSink([](Engine::LogType, std::string_view) {}); // warnings and errors too
    return 0;
}

namespace {
// Results are ignored, as any answer is acceptable; only a crash or a sanitizer report counts as a
// failure.
void Exercise(const QV::TagLine& line) {
    std::string s;
    line.ToString(s);
    // Goes one step past both ends: three tags give -1, 0, 1, 2 and 3. Without the cast, -1 would
    // be compared as a huge unsigned number and the loop would never run.
    for (int i = -1; i <= static_cast<int>(line.m_tags.size()); ++i) {
        int32_t i32;
        uint32_t u32;
        int64_t i64;
        float f;
        bool b;
        glm::vec2 v2;
        glm::vec3 v3;
        glm::vec4 c;
        glm::quat q;
        line.GetArgString(i, s);
        line.GetArgInt(i, i32);
        line.GetArgDword(i, u32);
        line.GetArgInt64(i, i64);
        line.GetArgFloat(i, f);
        line.GetArgBool(i, b);
        line.GetArgVector2(i, v2);
        line.GetArgVector3(i, v3);
        line.GetArgColor(i, c, false);
        line.GetArgQuaternion(i, q, true);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    QV::TagFile file;
    file.LoadFromData(text);
    // An explicit stack instead of recursion, so deeply nested input cannot exhaust the call stack
    // here. The pointers are borrowed from file, which outlives the walk.
    std::vector<const QV::TagDir*> dirs{&file.m_root};
    while (!dirs.empty()) {
        const QV::TagDir* dir = dirs.back();
        dirs.pop_back();
        for (const auto& line : dir->m_lines)
            Exercise(*line);
        for (const auto& sub : dir->m_dirs)
            dirs.push_back(sub.get());
    }
    // Paths and attributes drawn from the input itself.
    const std::string_view path = text.substr(0, std::min<size_t>(text.size(), 24));
    file.GetDir(path);
    // substr throws when its start lies past the end, hence the min. Thirty bytes give a 24-byte
    // path and a 6-byte attribute; ten give an empty attribute.
    file.GetDir(path, text.substr(std::min<size_t>(text.size(), 24), 8));
    file.m_root.GetTag(path);
    return 0;
}
