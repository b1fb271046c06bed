#pragma once
// The rich text markup of labels, parsed into runs of one style each:
//   <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>   text colour
//   <size=NN%> ... </size>                              size relative to the label's font size
//   <b> ... </b>                                        bold
//   <sprite=N>                                          inline sprite N of the label's sprite sheet
//   a line break character, or <br>                     new line
// Tags nest. A tag that is unknown, malformed or closes nothing shows as plain text.
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct TextRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text; // UTF-8, for Kind::Text
    glm::vec4 color{1.0f};
    float sizeScale = 1.0f;
    bool bold = false;
    int sprite = -1; // for Kind::Sprite

    bool operator==(const TextRun&) const = default;
};

// With rich = false only line breaks are special.
std::vector<TextRun> ParseRichText(std::string_view text, const glm::vec4& baseColor, bool rich = true);

// Drops the markup, keeping the text a player reads (sprites and breaks become nothing and
// '\n'). For tests, logs and text search.
std::string StripRichText(std::string_view text);

} // namespace Engine
