/*
 * Measures text and rasterises glyphs into shared atlas textures. A font name is resolved to a
 * file by PathFor, and FaceFor loads that file once and caches the face. Advance, LineHeight and
 * Ascender scale measurements from the face, while GetGlyph renders a glyph on first request, has
 * Place find room for it and copies its coverage into the page. Written pages are only marked
 * dirty, so Flush has to run after the GetGlyph calls for their pixels to be applied. The two Face
 * variants offer the same measuring and rendering calls over stb_truetype or FreeType.
 */
#include "platform/backend/FontLibrary.h"

#ifdef __EMSCRIPTEN__
// The browser build has no FreeType: Debian's stb_truetype reads the same font files there.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#else
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/storage/AssetPath.h"
#include "platform/storage/Storage.h"

namespace th {

namespace {

// Atlas pages hold coverage only (Alpha8). A room's text takes about a third of a 512 page; more
// pages open as glyphs arrive, and a glyph too large for one gets a page of its own.
constexpr int kPageSize = 512;
// Place keeps a one-pixel border, so the largest glyph that fits is 1022 pixels on a side.
constexpr int kLargestPage = 1024;
constexpr int kReferencePixels = 256;  // advances are measured once here and scaled

const char* kTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kTextFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kDisplayFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

bool Exists(const std::string& path) {
    // With the error_code overload, a file system error reads as "not there" instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

#ifdef __EMSCRIPTEN__

struct FontLibrary::Face {
    // The stb font info points into these bytes, so they must stay unchanged for as long as the
    // face is used.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float unitsPerEm = 1.0f;
    int ascent = 0, descent = 0, lineGap = 0;
    mutable std::unordered_map<char32_t, float> advances;  // at kReferencePixels

    bool Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)))
            return false;
        // The scale for a one-pixel em is 1 / units per em, so its reciprocal recovers the units:
        // 1/2048 gives 2048.
        unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        return true;
    }
    float ReferenceAdvance(char32_t cp) const {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        // The advance comes in font units: 1024 units in a 2048-unit em give 1024 * 256 / 2048 =
        // 128 pixels.
        return static_cast<float>(advance) * kReferencePixels / unitsPerEm;
    }
    // The descent is normally negative, being below the baseline, so subtracting it adds its
    // depth.
    float HeightInEms() const { return static_cast<float>(ascent - descent + lineGap) / unitsPerEm; }
    float AscenderInEms() const { return static_cast<float>(ascent) / unitsPerEm; }
    // The glyph's coverage, rows top-down, and its placement at `px` pixels to the em.
    bool Render(char32_t cp, int px, Glyph& g, std::vector<unsigned char>& pixels) const {
        float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px));
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* bitmap =
            stbtt_GetCodepointBitmap(&info, 0, scale, static_cast<int>(cp), &w, &h, &xoff, &yoff);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        // A glyph without an outline, such as a space, may yield no bitmap. Zero sizes then make
        // the copy below an empty range, and the advance is still kept.
        g.width = bitmap ? w : 0;
        g.height = bitmap ? h : 0;
        g.bearingX = xoff;
        // stb measures downwards from the baseline to the top row. Negating gives the upward
        // distance that FreeType reports in the other variant.
        g.bearingY = -yoff;
        g.advance = static_cast<float>(advance) * scale;
        pixels.assign(bitmap,
                      bitmap + static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
        if (bitmap) stbtt_FreeBitmap(bitmap, nullptr);
        return true;
    }
};

#else

struct FontLibrary::Face {
    FT_Face face = nullptr;
    int currentSize = 0;
    mutable std::unordered_map<char32_t, float> advances;  // at kReferencePixels
    // Measuring and rendering share the one FT_Face, so both set the size they need before loading
    // a glyph. The remembered size avoids repeating the FreeType call.
    void SetSize(int px) {
        if (px != currentSize) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
            currentSize = px;
        }
    }
    ~Face() {
        if (face) FT_Done_Face(face);
    }
    float ReferenceAdvance(char32_t cp) {
        SetSize(kReferencePixels);
        // Hinting is off so that the measured width can be scaled to other sizes. A failed load
        // measures as zero width.
        if (FT_Load_Char(face, cp, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return 0.0f;
        // linearHoriAdvance is 16.16 fixed point, so 8388608 means 128 pixels.
        return static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f;
    }
    float HeightInEms() const {
        return static_cast<float>(face->height) / static_cast<float>(face->units_per_EM);
    }
    float AscenderInEms() const {
        return static_cast<float>(face->ascender) / static_cast<float>(face->units_per_EM);
    }
    bool Render(char32_t cp, int px, Glyph& g, std::vector<unsigned char>& pixels) {
        SetSize(px);
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
        // The slot belongs to the face and is overwritten by the next load, so everything needed
        // is copied out here.
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        g.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
        pixels.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
        // FreeType rows are `pitch` bytes apart, which can be more than the width; the copy packs
        // them tightly as GetGlyph expects.
        for (int r = 0; r < g.height; ++r)
            for (int c = 0; c < g.width; ++c)
                pixels[static_cast<std::size_t>(r * g.width + c)] = bm.buffer[r * bm.pitch + c];
        return true;
    }
};

#endif

std::shared_ptr<FontLibrary> FontLibrary::Instance() {
    static std::shared_ptr<FontLibrary> instance = [] {
        auto lib = std::make_shared<FontLibrary>();
        // Registering on creation makes this library the current source of text metrics as soon as
        // Instance is first called.
        TextMetrics::SetCurrent(lib);
        return lib;
    }();
    return instance;
}

#ifdef __EMSCRIPTEN__
FontLibrary::FontLibrary() {
    // FaceFor takes a null library_ as "not started", so a non-null value is needed here.
    library_ = this;  // stb_truetype keeps no library state
}

FontLibrary::~FontLibrary() = default;
#else
FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Debug::LogError("FontLibrary: FreeType does not start");
        // library_ stays null, so FaceFor finds no faces and the metrics use their fallbacks.
        return;
    }
    library_ = lib;
}

FontLibrary::~FontLibrary() {
    // Each face must be released while the library is alive, because FT_Done_FreeType destroys the
    // faces it still owns.
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}
#endif

// Falls back step by step: the display font, or a named asset font tried as .ttf and then .otf,
// then the bold text font if asked for, then the regular one. An empty result means that none of
// them exists.
std::string FontLibrary::PathFor(std::string_view font, bool bold) {
    if (font == "display" || font == "Quicksand")
        return Exists(kDisplayFont) ? kDisplayFont : PathFor("", bold);
    if (!font.empty() && font != "text" && font != "Default") {
        for (const char* ext : {".ttf", ".otf"}) {
            auto p = AssetPath::Resolve(Storage::assetsRoot() + "/fonts", std::string(font) + ext, "font");
            if (p && Exists(*p)) return *p;
        }
    }
    if (bold && Exists(kTextFontBold)) return kTextFontBold;
    return Exists(kTextFont) ? kTextFont : "";
}

FontLibrary::Face* FontLibrary::FaceFor(std::string_view font, bool bold) const {
    std::string path = PathFor(font, bold);
    if (path.empty() || !library_) return nullptr;
    // Keyed by path, so different names that resolve to the same file share one face with its
    // advances and glyphs.
    auto it = faces_.find(path);
    if (it != faces_.end()) return it->second.get();
    auto face = std::make_unique<Face>();
#ifdef __EMSCRIPTEN__
    bool loaded = face->Load(path);
#else
    bool loaded = FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &face->face) == 0;
    if (!loaded) face->face = nullptr;
#endif
    if (!loaded) {
        Debug::LogError("FontLibrary: cannot load the font " + path);
        // The null entry remembers the failure, so the file is not loaded, nor the error logged,
        // again.
        faces_.emplace(path, nullptr);
        return nullptr;
    }
    return faces_.emplace(path, std::move(face)).first->second.get();
}

float FontLibrary::Advance(std::string_view font, int fontSize, char32_t codePoint) const {
    if (codePoint == U'\n' || codePoint == U'\r') return 0.0f;
    // Widths come from the regular face, as this call has no bold flag.
    Face* f = FaceFor(font, false);
    if (!f) return TextMetrics::Advance(font, fontSize, codePoint);
    auto it = f->advances.find(codePoint);
    if (it == f->advances.end()) it = f->advances.emplace(codePoint, f->ReferenceAdvance(codePoint)).first;
    // One cached measurement serves all sizes: 128 at the reference size gives 128 * 32 / 256 = 16
    // at size 32.
    return it->second * static_cast<float>(fontSize) / static_cast<float>(kReferencePixels);
}

float FontLibrary::LineHeight(std::string_view font, int fontSize) const {
    Face* f = FaceFor(font, false);
    if (!f) return TextMetrics::LineHeight(font, fontSize);
    return f->HeightInEms() * static_cast<float>(fontSize);
}

float FontLibrary::Ascender(std::string_view font, bool bold, float pixelSize) {
    Face* f = FaceFor(font, bold);
    if (!f) return pixelSize * 0.8f;
    return f->AscenderInEms() * pixelSize;
}

int FontLibrary::AddPage(int size) {
    auto tex = std::make_shared<Texture2D>(size, size, TextureFormat::Alpha8);
    tex->SetName("Glyph atlas " + std::to_string(pages_.size()));
    pages_.push_back(std::move(tex));
    // dirty_ runs parallel to pages_, with one flag per page at the same index.
    dirty_.push_back(true);
    return static_cast<int>(pages_.size()) - 1;
}

// Fills pages in rows from left to right, with a one-pixel gap around glyphs so that filtered
// sampling does not pick up a neighbour. False means the glyph is too large for a page.
bool FontLibrary::Place(int w, int h, int& page, int& x, int& y) {
    if (w + 2 > kLargestPage || h + 2 > kLargestPage) return false;
    if (w + 2 > kPageSize || h + 2 > kPageSize) {
        // current_ and the cursor are left alone, so smaller glyphs carry on in the page they were
        // filling.
        page = AddPage(kLargestPage);
        x = y = 1;
        return true;
    }
    // At x 490 a glyph 30 wide would need 521 of 512 pixels, so a new row starts. After a first
    // row 20 high it begins at y 1 + 20 + 1 = 22.
    if (current_ >= 0 && cursorX_ + w + 1 > kPageSize) {
        cursorX_ = 1;
        cursorY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    // This check follows the row change, which may have pushed the cursor past the bottom of the
    // page.
    if (current_ < 0 || cursorY_ + h + 1 > kPageSize) {
        current_ = AddPage(kPageSize);
        cursorX_ = cursorY_ = 1;
        rowHeight_ = 0;
    }
    page = current_;
    x = cursorX_;
    y = cursorY_;
    cursorX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const FontLibrary::Glyph* FontLibrary::GetGlyph(std::string_view font, bool bold, int pixelSize,
                                                char32_t cp) {
    Face* f = FaceFor(font, bold);
    if (!f) return nullptr;
    // Clamping before the key is built lets sizes beyond the limits share one cached glyph.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_tuple(f, pixelSize, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Glyph g;
    std::vector<unsigned char> coverage;
    if (f->Render(cp, pixelSize, g, coverage)) {
        int page = -1, x = 0, y = 0;
        // Blank glyphs take no atlas space, but their advance is still returned.
        if (g.width > 0 && g.height > 0 && Place(g.width, g.height, page, x, y)) {
            Texture2D& tex = *pages_[static_cast<size_t>(page)];
            const auto size = static_cast<size_t>(tex.width());
            uint8_t* px = tex.mutableData();
            // For a glyph 10 high placed at y 1, coverage row 0 goes to texture row 10 and row 9
            // to texture row 1.
            for (int r = 0; r < g.height; ++r) {
                // Coverage rows run top-down; texture rows bottom-up.
                size_t ty = static_cast<size_t>(y + (g.height - 1 - r));
                std::copy_n(&coverage[static_cast<size_t>(r * g.width)], g.width,
                            &px[ty * size + static_cast<size_t>(x)]);
            }
            dirty_[static_cast<size_t>(page)] = true;
            g.page = page;
            // The rectangle is stored as fractions of the page actually used, 512 or 1024: x 64 on
            // a 512 page is 0.125.
            float s = static_cast<float>(size);
            g.uv = {static_cast<float>(x) / s, static_cast<float>(y) / s, static_cast<float>(g.width) / s,
                    static_cast<float>(g.height) / s};
        }
    }
    // The record is cached even when rendering or placing failed, so neither is attempted again
    // for this key.
    return &glyphs_.emplace(key, g).first->second;
}

void FontLibrary::Flush() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        // Only pages written since the last flush are applied, however many glyphs went into them.
        if (dirty_[i]) pages_[i]->Apply();
        dirty_[i] = false;
    }
}

}  // namespace th
