#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/TextMetrics.h"

namespace th {

// The game's fonts through FreeType: real text metrics for UI layout and glyphs rasterized on demand
// into atlas textures (Alpha8: white, coverage in alpha) for drawing.
//
// Font keys: "" or "text" is the text font (DejaVu Sans), "display" the rounded display font
// (Quicksand Bold); any other key is assets/fonts/<key>.ttf or .otf when it exists, else the text font.
class FontLibrary : public TextMetrics {
public:
    struct Glyph {
        int width = 0, height = 0;       // bitmap pixels
        int bearingX = 0, bearingY = 0;  // from the pen position on the baseline to the bitmap's top-left
        float advance = 0.0f;            // pixels, unhinted
        int page = -1;                   // atlas page; -1 for glyphs without pixels (spaces)
        Rect uv;
    };

    // The shared library, created on first use; it also becomes the UI's TextMetrics.
    static std::shared_ptr<FontLibrary> Instance();
    FontLibrary();
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    float Advance(std::string_view font, int fontSize, char32_t codePoint) const override;
    float LineHeight(std::string_view font, int fontSize) const override;

    // A glyph at a pixel size, rasterized into the atlas on first use; null when no font loads.
    const Glyph* GetGlyph(std::string_view font, bool bold, int pixelSize, char32_t codePoint);
    // Distance from the top of a line to its baseline, in pixels.
    float Ascender(std::string_view font, bool bold, float pixelSize);
    const std::shared_ptr<Texture2D>& Page(int index) const { return pages_[static_cast<size_t>(index)]; }
    // Marks atlas pages that received glyphs for upload (once per frame, before drawing).
    void Flush();
    // The file a font key resolves to ("" when none exists).
    static std::string PathFor(std::string_view font, bool bold);

private:
    struct Face;
    Face* FaceFor(std::string_view font, bool bold) const;
    int AddPage(int size);
    bool Place(int w, int h, int& page, int& x, int& y);

    void* library_ = nullptr;
    mutable std::map<std::string, std::unique_ptr<Face>, std::less<>> faces_;
    std::map<std::tuple<Face*, int, char32_t>, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
    std::vector<bool> dirty_;
    int current_ = -1;  // the page glyphs are packed into
    int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;
};

}  // namespace th
