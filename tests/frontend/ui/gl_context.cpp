/*
 * Opens a hidden SDL window with an OpenGL ES 3.0 context and lets a test draw into an offscreen
 * colour buffer and read it back. The constructor leaves a message in error_ at the first step
 * that fails, so a caller checks ok() before going on. Each picture then starts with begin(),
 * which binds and clears the framebuffer, followed by the test's drawing and read(). The size
 * given to begin() is kept in size_, and read() relies on it as well as on the framebuffer still
 * being bound.
 */
#include "gl_context.h"

#include <algorithm>
#include <cstdlib>

#include <GLES3/gl3.h>
#include <SDL.h>

// SDL keeps a D-Bus connection for the process's life; under the sanitizers it is not ours to
// free. (The hook is read by LeakSanitizer only.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace bt::test {

GlContext::GlContext() {
    // Checked before SDL is touched, so that a machine without a display is told apart, through
    // no_display_, from one where SDL or the driver fails.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        no_display_ = true;
        error_ = "no DISPLAY: run under xvfb-run";
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* w = SDL_CreateWindow("ui test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    // Stored before the context is tried: if that fails, the destructor still finds the window and
    // destroys it.
    window_ = w;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) {
        error_ = std::string("GL ES 3 context: ") + SDL_GetError();
        return;
    }
    context_ = c;
    SDL_GL_MakeCurrent(w, c);
}

GlContext::~GlContext() {
    // The order matters: GL objects can be deleted only while their context lives, and the context
    // goes before the window it was made for.
    if (context_) {
        if (fbo_) {
            GLuint f = fbo_, r = colour_;
            glDeleteFramebuffers(1, &f);
            glDeleteRenderbuffers(1, &r);
        }
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    // SDL stays initialised: quitting would unload the GL driver, whose own leftovers then show as leaks with no names.
}

void GlContext::begin(glm::ivec2 size, glm::vec4 background) {
    // The names are made on first use and kept for later calls.
    if (!fbo_) {
        GLuint f = 0, r = 0;
        glGenFramebuffers(1, &f);
        glGenRenderbuffers(1, &r);
        fbo_ = f;
        colour_ = r;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // size_ starts at 0 by 0, so the first call with a real size allocates the storage and
    // attaches it. Later calls of the same size only clear.
    if (size != size_) {
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        size_ = size;
    }
    // A new context's viewport is that of the 64 by 64 window, which would not fit other sizes.
    glViewport(0, 0, size.x, size.y);
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

GlContext::Pixels GlContext::read() const {
    Pixels p;
    p.size = size_;
    std::vector<unsigned char> raw(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * 4);
    // Rows must be packed without padding to fit raw: with an alignment of 8, a row 3 pixels wide
    // would take 16 bytes rather than 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows start at the bottom; the UI's start at the top.
    p.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(size_.x) * 4;
    // Row y comes from GL row height - 1 - y: with 4 rows, row 0 is copied from row 3.
    for (int y = 0; y < size_.y; ++y)
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(size_.y - 1 - y) * row),
                    row, p.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    return p;
}

// Needs 0 <= x < size.x and 0 <= y < size.y. In a picture 64 wide, (2, 1) starts at byte (64 + 2)
// * 4 = 264.
glm::ivec4 GlContext::Pixels::at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

}  // namespace bt::test
