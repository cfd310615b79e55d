// Text: a line or block of text drawn in its RectTransform, aligned within it.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace bt {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Component {
    BT_COMPONENT(Text, Component)
public:
    std::string text;
    std::string font;  // "" is the game's default font
    int font_size = 14;
    glm::vec4 color{0.2f, 0.2f, 0.2f, 1.0f};
    TextAlignment alignment = TextAlignment::UpperLeft;
};

}  // namespace bt
