#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class GlyphSource;
class QuadBatch;
struct Glyph;

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextStyle {
    // Height of the font in pixels.
    int pixelSize = 16;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    // Lines longer than the rectangle break at their last space (or, with none, before the letter that does
    // not fit); line breaks in the text always break.
    bool wrap = false;
    Color color = Color::White();
};

// Lays UTF-8 text out in a rectangle (pixels, origin bottom left) and adds its glyphs to the quad batch,
// each on whole pixels so that it stays sharp, with the font's kerning between neighbours. Without a glyph
// source it draws nothing.
class TextRenderer {
public:
    TextRenderer(GlyphSource* font, QuadBatch& batch);

    void Draw(std::string_view text, const Rect& rect, const TextStyle& style);

private:
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f;
    };

    void FindGlyphs(std::string_view text, int pixelSize);
    // Whether the glyph at this index of the text can be drawn from the atlas, clearing it when it is full.
    bool BringIntoTexture(std::size_t index, int pixelSize);
    void BreakLines(const TextStyle& style, float width);
    float Advance(std::size_t begin, std::size_t end) const;
    // The glyph's advance, moved by the font's kerning with the glyph after it when that one is on the line.
    float AdvanceOf(std::size_t i, std::size_t end) const;

    GlyphSource* font;
    QuadBatch& batch;
    int currentPixelSize = 0;
    // Reused from text to text, so drawing allocates nothing once they have grown.
    std::vector<char32_t> codePoints;
    std::vector<const Glyph*> glyphs;
    std::vector<Line> lines;
};

}  // namespace engine
