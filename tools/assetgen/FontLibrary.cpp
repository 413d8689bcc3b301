#include "tools/assetgen/FontLibrary.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace assetgen {

namespace {

const cairo_user_data_key_t kFaceKey{};

// cairo may keep the face in its caches after we drop our reference; the
// FreeType face is released when cairo lets go of the font face.
void releaseFace(void* face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}

} // namespace

FontLibrary::~FontLibrary()
{
    if (face_) {
        cairo_font_face_destroy(face_);
    }
    // Empties cairo's font caches, which runs releaseFace before the library
    // that owns the face goes away.
    cairo_debug_reset_static_data();
    if (library_) {
        FT_Done_FreeType(library_);
    }
}

bool FontLibrary::load(const std::string& path, std::string& error)
{
    if (!library_ && FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        error = "FreeType cannot start";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) {
        error = "cannot open font '" + path + "' (install fonts-dejavu-core)";
        return false;
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, releaseFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        error = "cairo cannot use font '" + path + "'";
        return false;
    }
    if (face_) {
        cairo_font_face_destroy(face_);
    }
    face_ = cairoFace;
    path_ = path;
    return true;
}

} // namespace assetgen
