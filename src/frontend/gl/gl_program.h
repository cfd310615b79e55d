// GlProgram: one linked GLSL ES 3.0 program and a cache of its uniform locations, shared by
// the 3D and the UI renderers.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace bt::frontend {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure `error` names the program, the stage and the driver's log.
    bool build(std::string_view name, const char* vertex_source, const char* fragment_source, std::string& error);
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    GLint uniform(const char* name);  // -1 when the program has no such uniform

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace bt::frontend
