/*
 * Builds a GL program from two shader bodies, putting the version header in front of each, and
 * throws with the driver's log when a stage fails, having first deleted the GL objects made so
 * far.
 */
#include "engine/backend/GlProgram.h"

#include <string>

#include "engine/backend/Gl.h"
#include "engine/scene/EngineError.h"

namespace engine {
namespace {

// The version line has to come first in a shader, so the bodies must not carry their own. GLSL ES
// gives fragment shaders no default precision for floats, so only that stage needs it stated.
std::string Header(GLenum stage) {
    if (GlIsDesktop()) return "#version 330 core\n";
    return stage == GL_FRAGMENT_SHADER ? "#version 300 es\nprecision highp float;\n" : "#version 300 es\n";
}

GLuint Compile(std::string_view name, GLenum stage, std::string_view body) {
    const std::string source = Header(stage) + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw EngineError("The " + std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                      " shader does not compile: " + log);
}

}  // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // Nothing owns the vertex shader yet, so it would leak if the fragment shader failed.
        glDeleteShader(vertex);
        throw;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL keeps an attached shader until its program is deleted, so both can be let go here whether
    // or not the link worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw EngineError("The " + std::string(name) + " shader does not link: " + log);
}

GlProgram::~GlProgram() { glDeleteProgram(program); }

// Gives -1 for a name that is not an active uniform, including one the compiler dropped as unused;
// GL ignores values set at -1.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(program, name); }

void GlProgram::Use() const { glUseProgram(program); }

}  // namespace engine
