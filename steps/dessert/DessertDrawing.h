#pragma once
// The finished dessert as the scenes after the dessert scene show it: the
// confirmation, laying the table, serving. Each of them has the same named
// containers in its scene file, the ice-cream "bingjiling" and the juice
// "guozhi", each with its own filling, fruit ("shuiguo1", "shuiguo2") and
// straw ("xiguan"); only the cup the child chose is shown, and both are
// filled from the choices in KeloData.
//
// fill() is the one way a choice becomes a picture in a container, for the
// dish's other parts too.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class DessertDrawing {
public:
    // A node of the scene by '/'-separated path ("guozhi/xiguan"), or null.
    using Finder = std::function<engine::Node*(const std::string& path)>;

    // Empties the container and, for a choice of at least 1, puts the
    // picture prefix + choice + ".png" in its middle; true when it did.
    static bool fill(engine::Node* container, int choice, const std::string& prefix);

    // Shows the cup of the chosen kind and fills both cups.
    static void draw(const Finder& find);
    static void drawGuoZhi(const Finder& find);
    static void drawBingJiLing(const Finder& find);
    static void drawGuoZhiShuiGuo(const Finder& find);
    static void drawBingJiLingShuiGuo(const Finder& find);
    static void drawGuoZhiXiGuan(const Finder& find);
    static void drawBingJiLingXiGuan(const Finder& find);

    // The pictures draw() puts up for the choices in KeloData now.
    static std::vector<std::string> getPictures();
};
