#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/TextAnchor.h"

namespace th {

// A label. Lines break at '\n'; with horizontalOverflow Wrap they also wrap at spaces to the
// rectangle's width (a word longer than the width breaks between characters); with verticalOverflow
// Truncate only the lines that fit the rectangle's height are shown. Sizes come from TextMetrics, so
// layout is the same with and without a renderer.
class Text : public Graphic, public ILayoutElement {
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

    std::string text;  // UTF-8
    std::string font;  // asset key of the font; the renderer resolves it
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;

    float MeasureWidth(std::string_view line) const;
    // Baseline distance at line spacing 1.
    float lineHeight() const;
    // Height of a block of `lines` lines with the current line spacing.
    float HeightOfLines(int lines) const;
    // The text broken into lines no wider than maxWidth (a negative width: at '\n' only).
    std::vector<std::string> WrapLines(float maxWidth) const;
    // The lines drawn in the current rectangle with the current overflow modes.
    std::vector<std::string> visibleLines() const;

    // Layout: the unwrapped width, and the height of the text wrapped to the current width.
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    // Last measurement and what it was measured with (layout asks the same question many times).
    struct Measure {
        std::string text;
        std::string font;
        int fontSize = 0;
        float lineSpacing = 0.0f;
        float width = 0.0f;
        uint64_t metrics = 0;
        float value = 0.0f;
        bool Matches(const Text& t, float w) const;
        void Store(const Text& t, float w, float v);
    };
    mutable Measure widthMeasure_;
    mutable Measure heightMeasure_;
};

}  // namespace th
