#pragma once

#include <string_view>

namespace engine {

// A linked shader program. Sources are written in the common part of GLSL 3.30 and GLSL ES 3.00; the
// version line (and default precision) for the current context is put in front of them here.
class GlProgram {
public:
    // Throws EngineError with the compiler's log when a stage does not compile or the program does not link.
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    unsigned Id() const { return program; }
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned program = 0;
};

}  // namespace engine
