/*
 * Builds a GL program from two shader sources and remembers uniform locations by name. A build
 * replaces the current program only once the new one has linked, so a failed one leaves the old
 * usable and its reason in error.
 */
#include "frontend/gl/gl_program.h"

#include <vector>

namespace bt::frontend {

namespace {
std::string info_log(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still reads as a terminated string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (is_program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, which GL never uses as a shader's name, with the shader already deleted.
GLuint compile(GLenum stage, const char* source, std::string_view name, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = std::string("the ") + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" +
            std::string(name) + "' does not compile: " + info_log(shader, false);
    glDeleteShader(shader);
    return 0;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view name, const char* vertex_source, const char* fragment_source,
                      std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, name, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "the program '" + std::string(name) + "' does not link: " + info_log(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    // Locations belong to one linked program, so the old ones must not survive it.
    uniforms_.clear();
    return true;
}

GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = glGetUniformLocation(id_, name);
    // A missing uniform's -1 is cached too, so GL is asked once per name.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace bt::frontend
