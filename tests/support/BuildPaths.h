#pragma once

#include <string>

namespace squish::testing {

// Where this build's program, tools and assets lie, for the tests that run or read them. The build writes the
// definitions (tests/CMakeLists.txt), so that no test's command line names a folder of the clone: every other
// test compiles alike in any clone, and the compiler cache serves it there.
class BuildPaths {
public:
    static std::string Assets();
    // The packaging folder of the source tree (the man page, the desktop entry, ...).
    static std::string Packaging();
    // The squish program.
    static std::string Program();
    // The desktop's asset generator and font baker, and the font the glyph atlas is baked from ("" in the web
    // build, which has none of them).
    static std::string AssetGenerator();
    static std::string FontBaker();
    static std::string AtlasFont();
    // The folder of the glyph atlas the build baked ("" in the web build).
    static std::string GlyphAtlas();
};

}  // namespace squish::testing
