#include "platform/backend/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "platform/log/Debug.h"
#include "platform/storage/AssetPath.h"
#include "platform/storage/Storage.h"

namespace th {

namespace {

constexpr int kPageSize = 1024;
constexpr int kReferencePixels = 256;  // advances are measured once here and scaled

const char* kTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kTextFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kDisplayFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

struct FontLibrary::Face {
    FT_Face face = nullptr;
    int currentSize = 0;
    mutable std::unordered_map<char32_t, float> advances;  // at kReferencePixels
    void SetSize(int px) {
        if (px != currentSize) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
            currentSize = px;
        }
    }
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

std::shared_ptr<FontLibrary> FontLibrary::Instance() {
    static std::shared_ptr<FontLibrary> instance = [] {
        auto lib = std::make_shared<FontLibrary>();
        TextMetrics::SetCurrent(lib);
        return lib;
    }();
    return instance;
}

FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Debug::LogError("FontLibrary: FreeType does not start");
        return;
    }
    library_ = lib;
}

FontLibrary::~FontLibrary() {
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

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
    auto it = faces_.find(path);
    if (it != faces_.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &face->face) != 0) {
        Debug::LogError("FontLibrary: cannot load the font " + path);
        face->face = nullptr;
        faces_.emplace(path, nullptr);
        return nullptr;
    }
    return faces_.emplace(path, std::move(face)).first->second.get();
}

float FontLibrary::Advance(std::string_view font, int fontSize, char32_t codePoint) const {
    if (codePoint == U'\n' || codePoint == U'\r') return 0.0f;
    Face* f = FaceFor(font, false);
    if (!f) return TextMetrics::Advance(font, fontSize, codePoint);
    auto it = f->advances.find(codePoint);
    if (it == f->advances.end()) {
        f->SetSize(kReferencePixels);
        float adv = 0.0f;
        if (FT_Load_Char(f->face, codePoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
            adv = static_cast<float>(f->face->glyph->linearHoriAdvance) / 65536.0f;
        it = f->advances.emplace(codePoint, adv).first;
    }
    return it->second * static_cast<float>(fontSize) / static_cast<float>(kReferencePixels);
}

float FontLibrary::LineHeight(std::string_view font, int fontSize) const {
    Face* f = FaceFor(font, false);
    if (!f) return TextMetrics::LineHeight(font, fontSize);
    return static_cast<float>(f->face->height) / static_cast<float>(f->face->units_per_EM) *
           static_cast<float>(fontSize);
}

float FontLibrary::Ascender(std::string_view font, bool bold, float pixelSize) {
    Face* f = FaceFor(font, bold);
    if (!f) return pixelSize * 0.8f;
    return static_cast<float>(f->face->ascender) / static_cast<float>(f->face->units_per_EM) * pixelSize;
}

bool FontLibrary::Place(int w, int h, int& page, int& x, int& y) {
    if (w + 2 > kPageSize || h + 2 > kPageSize) return false;
    if (pages_.empty() || cursorX_ + w + 1 > kPageSize) {
        cursorX_ = 1;
        cursorY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (pages_.empty() || cursorY_ + h + 1 > kPageSize) {
        auto tex = std::make_shared<Texture2D>(kPageSize, kPageSize);
        tex->SetName("Glyph atlas " + std::to_string(pages_.size()));
        // White everywhere; glyph coverage goes into alpha.
        auto* px = tex->mutableData();
        for (size_t i = 0; i < static_cast<size_t>(kPageSize) * kPageSize; ++i)
            px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = 255;
        pages_.push_back(std::move(tex));
        dirty_.push_back(true);
        cursorX_ = cursorY_ = 1;
        rowHeight_ = 0;
    }
    page = static_cast<int>(pages_.size()) - 1;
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
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_tuple(f, pixelSize, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Glyph g;
    f->SetSize(pixelSize);
    if (FT_Load_Char(f->face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        FT_GlyphSlot slot = f->face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        g.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
        int page = -1, x = 0, y = 0;
        if (g.width > 0 && g.height > 0 && Place(g.width, g.height, page, x, y)) {
            Texture2D& tex = *pages_[static_cast<size_t>(page)];
            uint8_t* px = tex.mutableData();
            for (int r = 0; r < g.height; ++r) {
                // FreeType rows run top-down; texture rows bottom-up.
                int ty = y + (g.height - 1 - r);
                for (int c = 0; c < g.width; ++c)
                    px[(static_cast<size_t>(ty) * kPageSize + static_cast<size_t>(x + c)) * 4 + 3] =
                        bm.buffer[r * bm.pitch + c];
            }
            dirty_[static_cast<size_t>(page)] = true;
            g.page = page;
            float s = static_cast<float>(kPageSize);
            g.uv = {static_cast<float>(x) / s, static_cast<float>(y) / s, static_cast<float>(g.width) / s,
                    static_cast<float>(g.height) / s};
        }
    }
    return &glyphs_.emplace(key, g).first->second;
}

void FontLibrary::Flush() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (dirty_[i]) pages_[i]->Apply();
        dirty_[i] = false;
    }
}

}  // namespace th
