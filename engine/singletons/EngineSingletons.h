#pragma once
// The engine's process-wide objects (the director, the file finder, the
// settings store, sound, HTTP, the font caches, the host bridge, the random
// source and the autorelease pool) are created on first use and live until
// the process ends. A shutdown, and every test, needs them gone so the next
// start sees fresh state: this is the one place that resets all of them. A
// new engine singleton adds its reset here.
//
// Left alone: what the program that owns the window configures once for the
// process (GLView's default frame size and insets, the GL context
// attributes, the log sink), and the GL driver the renderer keeps loaded.
namespace engine {

class EngineSingletons {
public:
    // Destroys every engine singleton; each is built again, with its
    // defaults, on its next use. The game's own managers go first (they
    // hold engine objects). Renderers are owned by their creators and must
    // outlive this call, since the director's scene may still hold textures.
    static void destroyAll();
};

} // namespace engine
