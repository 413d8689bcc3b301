#pragma once
// A small bitmap font for the tests: "A" (8 x 10, white), "B" (6 x 12,
// green) and a space on a 32 x 16 page, with a kerning pair A-B of -2.
#include <string>

namespace widgettest {

inline const std::string kTestFnt =
    "info face=\"Test Face\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=20 base=16 scaleW=32 scaleH=16 pages=1 packed=0\n"
    "page id=0 file=\"test_0.png\"\n"
    "chars count=3\n"
    "char id=65   x=0     y=0     width=8     height=10    xoffset=1     yoffset=2     xadvance=10    page=0  chnl=15\n"
    "char id=66   x=8     y=0     width=6     height=12    xoffset=0     yoffset=0     xadvance=7     page=0  chnl=15\n"
    "char id=32   x=0     y=0     width=0     height=0     xoffset=0     yoffset=0     xadvance=5     page=0  chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

} // namespace widgettest
