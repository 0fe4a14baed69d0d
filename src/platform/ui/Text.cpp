/*
 * Breaks a label's text into lines and measures it, working on decoded code points and the current
 * TextMetrics. LineBreaker does the wrapping both for WrapLines, which collects the strings, and
 * for preferredHeight, which needs just the count, so the two agree on where lines break.
 * visibleLines picks the wrap width from the rectangle and then cuts lines that do not fit its
 * height. The preferred sizes are cached in mutable Measure records and computed again when an
 * input differs.
 */
#include "platform/ui/Text.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"

namespace th {

namespace {

// Greedy word wrap: lines break at '\n', and at spaces before a word that would pass maxWidth; a
// word wider than a line breaks between characters. The spaces where a line wraps are dropped.
class LineBreaker {
public:
    // With `out` null the lines are only counted.
    LineBreaker(const Text& text, float maxWidth, std::vector<std::string>* out)
        : metrics_(TextMetrics::Current()), text_(text), maxWidth_(maxWidth), out_(out) {}

    int lines() const { return lines_; }

    void Run(const std::vector<char32_t>& cps) {
        size_t start = 0;
        // Runs one step past the last character so that the text after the final '\n' is also a
        // paragraph: "a\n" gives "a" and an empty line. Empty input would give one line, which is
        // why the callers test for empty text first.
        for (size_t i = 0; i <= cps.size(); ++i) {
            if (i == cps.size() || cps[i] == U'\n') {
                Paragraph(cps, start, i);
                start = i + 1;
            }
        }
    }

private:
    void Paragraph(const std::vector<char32_t>& cps, size_t begin, size_t end) {
        size_t i = begin;
        while (i < end) {
            if (cps[i] == U' ') {
                // Spaces never cause a wrap themselves and may run past maxWidth; Flush(true)
                // trims them if the next word moves to a new line.
                Put(U' ');
                ++i;
                continue;
            }
            size_t wordEnd = i;
            float wordWidth = 0.0f;
            while (wordEnd < end && cps[wordEnd] != U' ')
                wordWidth += Advance(cps[wordEnd++]);
            // At 7 units a character and maxWidth 50, "hello world" has used 42 after the space;
            // adding 35 gives 77, so "world" starts a new line. Testing content_ keeps a line of
            // leading spaces from being flushed as a blank one.
            if (content_ > 0 && width_ + wordWidth > maxWidth_) Flush(true);
            if (wordWidth > maxWidth_) {
                for (size_t k = i; k < wordEnd; ++k) {
                    // Testing chars_ puts at least one character on a line, so a width below one
                    // character does not produce an empty line first.
                    if (chars_ > 0 && width_ + Advance(cps[k]) > maxWidth_) Flush(true);
                    Put(cps[k]);
                }
            } else {
                for (size_t k = i; k < wordEnd; ++k)
                    Put(cps[k]);
            }
            i = wordEnd;
        }
        // Ends the paragraph even when nothing was put, so a blank paragraph counts as a line.
        // Trailing spaces stay here, as this is not a wrap.
        Flush(false);
    }

    float Advance(char32_t cp) const { return metrics_.Advance(text_.font, text_.fontSize, cp); }
    void Put(char32_t cp) {
        if (out_) line_.push_back(cp);
        width_ += Advance(cp);
        ++chars_;
        if (cp != U' ') ++content_;
    }
    void Flush(bool wrapped) {
        if (out_) {
            while (wrapped && !line_.empty() && line_.back() == U' ')
                line_.pop_back();
            out_->push_back(utf8::Encode(line_));
            line_.clear();
        }
        ++lines_;
        width_ = 0.0f;
        chars_ = 0;
        content_ = 0;
    }

    // Refers to the metrics current at construction, so a breaker must not be used across a
    // SetCurrent call.
    const TextMetrics& metrics_;
    const Text& text_;
    float maxWidth_;
    std::vector<std::string>* out_;
    std::vector<char32_t> line_;
    float width_ = 0.0f;
    int chars_ = 0;    // characters on the current line
    int content_ = 0;  // of which not spaces
    int lines_ = 0;
};

std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> cps = utf8::Decode(text);
    // Dropping '\r' makes "\r\n" break exactly as '\n' does.
    std::erase(cps, U'\r');
    return cps;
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
    // The first line takes a full line height and lineSpacing scales just the further ones: three
    // lines of height 16.8 at spacing 1.5 take 16.8 * (1 + 2 * 1.5) = 67.2.
    return lineHeight() * (1.0f + static_cast<float>(lines - 1) * lineSpacing);
}

std::vector<std::string> Text::WrapLines(float maxWidth) const {
    std::vector<std::string> out;
    if (text.empty()) return out;
    if (maxWidth < 0.0f) maxWidth = Mathf::Infinity;
    LineBreaker breaker(*this, maxWidth, &out);
    breaker.Run(CodePoints(text));
    return out;
}

std::vector<std::string> Text::visibleLines() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    std::vector<std::string> lines =
        WrapLines(horizontalOverflow == HorizontalWrapMode::Wrap ? Mathf::Max(r.width, 0.0f) : -1.0f);
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        size_t fit = 0;
        // Lines of 16.8 at spacing 1 in a height of 40 need 16.8, 33.6, then 50.4, so two are
        // kept. The small tolerance stops rounding from dropping a line that fits exactly.
        while (fit < lines.size() && HeightOfLines(static_cast<int>(fit + 1)) <= r.height + 1e-3f)
            ++fit;
        lines.resize(fit);
    }
    return lines;
}

bool Text::Measure::Matches(const Text& t, float w) const {
    // A new Measure holds metrics 0 while the generation starts at 1, so it does not match before
    // its first Store. An input added to the measuring code must be added here and in Store too,
    // or stale sizes are returned.
    return metrics == TextMetrics::generation() && fontSize == t.fontSize && lineSpacing == t.lineSpacing &&
           width == w && text == t.text && font == t.font;
}

void Text::Measure::Store(const Text& t, float w, float v) {
    text = t.text;
    font = t.font;
    fontSize = t.fontSize;
    lineSpacing = t.lineSpacing;
    width = w;
    metrics = TextMetrics::generation();
    value = v;
}

float Text::preferredWidth() const {
    // The width -1 is the cache key for unwrapped text.
    if (widthMeasure_.Matches(*this, -1.0f)) return widthMeasure_.value;
    const TextMetrics& m = TextMetrics::Current();
    float widest = 0.0f, line = 0.0f;
    for (char32_t cp : CodePoints(text)) {
        if (cp == U'\n') {
            line = 0.0f;
            continue;
        }
        line += m.Advance(font, fontSize, cp);
        widest = Mathf::Max(widest, line);
    }
    widthMeasure_.Store(*this, -1.0f, widest);
    return widest;
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    float width =
        horizontalOverflow == HorizontalWrapMode::Wrap && rt ? Mathf::Max(rt->rect().width, 0.0f) : -1.0f;
    if (heightMeasure_.Matches(*this, width)) return heightMeasure_.value;
    float height = 0.0f;
    if (!text.empty()) {
        // The null output makes the breaker count lines without building strings.
        LineBreaker counter(*this, width < 0.0f ? Mathf::Infinity : width, nullptr);
        counter.Run(CodePoints(text));
        height = HeightOfLines(counter.lines());
    }
    heightMeasure_.Store(*this, width, height);
    return height;
}

}  // namespace th
