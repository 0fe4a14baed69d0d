#include "platform/ui/Text.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"

namespace th {

namespace {

// Greedy word wrap of one paragraph (no '\n' inside).
class LineBreaker {
public:
    LineBreaker(const Text& text, float maxWidth, std::vector<std::string>& out)
        : metrics_(TextMetrics::Current()), text_(text), maxWidth_(maxWidth), out_(out) {}

    void Paragraph(const std::vector<char32_t>& cps) {
        size_t i = 0;
        while (i < cps.size()) {
            if (cps[i] == U' ') {
                Put(U' ');
                ++i;
                continue;
            }
            size_t end = i;
            float wordWidth = 0.0f;
            while (end < cps.size() && cps[end] != U' ')
                wordWidth += Advance(cps[end++]);
            if (HasContent() && width_ + wordWidth > maxWidth_) Flush(true);
            if (wordWidth > maxWidth_) {
                for (size_t k = i; k < end; ++k) {
                    float a = Advance(cps[k]);
                    if (!line_.empty() && width_ + a > maxWidth_) Flush(true);
                    Put(cps[k]);
                }
            } else {
                for (size_t k = i; k < end; ++k)
                    Put(cps[k]);
            }
            i = end;
        }
        Flush(false);
    }

private:
    float Advance(char32_t cp) const { return metrics_.Advance(text_.font, text_.fontSize, cp); }
    void Put(char32_t cp) {
        line_.push_back(cp);
        width_ += Advance(cp);
    }
    bool HasContent() const {
        for (char32_t cp : line_)
            if (cp != U' ') return true;
        return false;
    }
    // Ends the line; the spaces where a line wraps are dropped.
    void Flush(bool wrapped) {
        while (wrapped && !line_.empty() && line_.back() == U' ')
            line_.pop_back();
        out_.push_back(utf8::Encode(line_));
        line_.clear();
        width_ = 0.0f;
    }

    const TextMetrics& metrics_;
    const Text& text_;
    float maxWidth_;
    std::vector<std::string>& out_;
    std::vector<char32_t> line_;
    float width_ = 0.0f;
};

std::vector<std::vector<char32_t>> Paragraphs(std::string_view text) {
    std::vector<std::vector<char32_t>> out(1);
    for (char32_t cp : utf8::Decode(text)) {
        if (cp == U'\n') {
            out.emplace_back();
        } else if (cp != U'\r') {
            out.back().push_back(cp);
        }
    }
    return out;
}

}  // namespace

float Text::MeasureWidth(std::string_view line) const {
    const TextMetrics& m = TextMetrics::Current();
    float w = 0.0f;
    for (char32_t cp : utf8::Decode(line))
        w += m.Advance(font, fontSize, cp);
    return w;
}

float Text::lineHeight() const {
    return TextMetrics::Current().LineHeight(font, fontSize);
}

float Text::HeightOfLines(int lines) const {
    if (lines <= 0) return 0.0f;
    return lineHeight() * (1.0f + static_cast<float>(lines - 1) * lineSpacing);
}

std::vector<std::string> Text::WrapLines(float maxWidth) const {
    std::vector<std::string> out;
    if (text.empty()) return out;
    if (maxWidth < 0.0f) maxWidth = Mathf::Infinity;
    LineBreaker breaker(*this, maxWidth, out);
    for (const auto& paragraph : Paragraphs(text))
        breaker.Paragraph(paragraph);
    return out;
}

std::vector<std::string> Text::visibleLines() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    std::vector<std::string> lines =
        WrapLines(horizontalOverflow == HorizontalWrapMode::Wrap ? Mathf::Max(r.width, 0.0f) : -1.0f);
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        size_t fit = 0;
        while (fit < lines.size() && HeightOfLines(static_cast<int>(fit + 1)) <= r.height + 1e-3f)
            ++fit;
        lines.resize(fit);
    }
    return lines;
}

float Text::preferredWidth() const {
    float widest = 0.0f;
    for (const auto& line : WrapLines(-1.0f))
        widest = Mathf::Max(widest, MeasureWidth(line));
    return widest;
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    float width =
        horizontalOverflow == HorizontalWrapMode::Wrap && rt ? Mathf::Max(rt->rect().width, 0.0f) : -1.0f;
    return HeightOfLines(static_cast<int>(WrapLines(width).size()));
}

}  // namespace th
