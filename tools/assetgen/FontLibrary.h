#pragma once
// The one typeface the pictures use for lettering (titles, logo, tags):
// DejaVu Sans Bold from the Debian package fonts-dejavu-core, loaded with
// FreeType and handed to cairo. Loading by file, not by fontconfig name,
// keeps the lettering identical whatever fonts a machine has installed.
#include <string>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct _cairo_font_face cairo_font_face_t;

namespace assetgen {

class FontLibrary {
public:
    static constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Loads the font file; false (with a message in error) when it cannot.
    bool load(const std::string& path, std::string& error);

    // The cairo face of the loaded font; null before a successful load.
    cairo_font_face_t* bold() const { return face_; }
    const std::string& path() const { return path_; }

private:
    FT_Library library_ = nullptr;
    cairo_font_face_t* face_ = nullptr;
    std::string path_;
};

} // namespace assetgen
