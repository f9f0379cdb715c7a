/*
 * Turns a string into glyph quads in three steps: FindGlyphs decodes it, BreakLines cuts it into
 * lines, and Draw places each line's glyphs and queues them in the batch. The steps share
 * `codePoints` and `glyphs`, which run in parallel, and `lines`, whose entries are index ranges
 * into both with the end excluded. A full atlas is dealt with in the middle of drawing, by
 * flushing the batch before the atlas is cleared.
 */
#include "engine/backend/TextRenderer.h"

#include <cmath>

#include "engine/backend/GlyphSource.h"
#include "engine/backend/QuadBatch.h"
#include "engine/backend/Utf8.h"

namespace engine {

TextRenderer::TextRenderer(GlyphSource* font, QuadBatch& batch) : font(font), batch(batch) {}

void TextRenderer::Draw(std::string_view text, const Rect& rect, const TextStyle& style) {
    if (!font || text.empty() || style.pixelSize <= 0) return;
    const int pixelSize = std::min(style.pixelSize, GlyphSource::MaxPixelSize);
    FindGlyphs(text, pixelSize);
    // Has to be set before BreakLines, whose measuring reads it for the kerning.
    currentPixelSize = pixelSize;
    BreakLines(style, rect.width);

    const FontMetrics metrics = font->Metrics(pixelSize);
    // From the first line's ascender to the last one's descender, which is negative. Three lines
    // of height 20 with ascender 15 and descender -5 make 40 + 15 + 5 = 60; centred in a height of
    // 100 from 0, their top is at 80 and the bottom at 20.
    const float block =
        static_cast<float>(lines.size() - 1) * metrics.lineHeight + metrics.ascender - metrics.descender;
    float top = rect.YMax();
    if (style.vertical == VerticalAlignment::Middle) top = rect.YMin() + (rect.height + block) * 0.5f;
    if (style.vertical == VerticalAlignment::Bottom) top = rect.YMin() + block;

    batch.SetCoverageTexture(font->Texture());
    const float atlasWidth = static_cast<float>(font->TextureWidth());
    const float atlasHeight = static_cast<float>(font->TextureHeight());
    float baseline = std::round(top - metrics.ascender);
    for (const Line& line : lines) {
        float pen = rect.XMin();
        if (style.horizontal == HorizontalAlignment::Center) pen += (rect.width - line.width) * 0.5f;
        if (style.horizontal == HorizontalAlignment::Right) pen += rect.width - line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph* glyph = glyphs[i];
            if (!glyph) continue;
            // A glyph without pixels, such as a space, or one the atlas can't take adds no quad
            // but still moves the pen.
            if (glyph->width > 0 && glyph->height > 0 && BringIntoTexture(i, pixelSize)) {
                const float scale = glyph->scale;
                // Only the drawn position is rounded, not the pen, so errors don't add up:
                // advances of 7.4 draw at 0, 7 and 15, not 0, 7 and 14.
                const float x = std::round(pen) + static_cast<float>(glyph->left) * scale;
                const float y = baseline + static_cast<float>(glyph->top - glyph->height) * scale;
                // The atlas counts its rows from the top, so the glyph's bottom edge is at the
                // larger v.
                const QuadUv uv{static_cast<float>(glyph->atlasX) / atlasWidth,
                                static_cast<float>(glyph->atlasY + glyph->height) / atlasHeight,
                                static_cast<float>(glyph->atlasX + glyph->width) / atlasWidth,
                                static_cast<float>(glyph->atlasY) / atlasHeight};
                batch.Add({x, y, static_cast<float>(glyph->width) * scale, static_cast<float>(glyph->height) * scale},
                          uv, style.color);
            }
            pen += AdvanceOf(i, line.end);
        }
        baseline -= std::round(metrics.lineHeight);
    }
}

// A line break gets a null glyph, which keeps the two arrays in step. The pointers are held until
// the text is drawn, so the font's glyph records must stay in place while others are found and
// when the atlas is cleared.
void TextRenderer::FindGlyphs(std::string_view text, int pixelSize) {
    codePoints.clear();
    glyphs.clear();
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t code = DecodeUtf8(text, offset);
        codePoints.push_back(code);
        glyphs.push_back(code == U'\n' ? nullptr : &font->Find(code, pixelSize));
    }
}

// Find is called again for its effect on the same glyph record, which `glyph` still refers to.
// False means that the glyph doesn't fit even an emptied atlas.
bool TextRenderer::BringIntoTexture(std::size_t index, int pixelSize) {
    const Glyph& glyph = *glyphs[index];
    if (font->InTexture(glyph)) return true;
    font->Find(codePoints[index], pixelSize);
    if (font->InTexture(glyph)) return true;
    // The atlas is full. What was queued samples the glyphs it holds, so it is drawn before they go; the rest of
    // the label then fills the emptied atlas as it is drawn.
    batch.Flush();
    font->Clear();
    font->Find(codePoints[index], pixelSize);
    return font->InTexture(glyph);
}

// Gives at least one line, and a trailing line break adds an empty one: "a\n" becomes the ranges 0
// to 1 and 2 to 2.
void TextRenderer::BreakLines(const TextStyle& style, float width) {
    lines.clear();
    const bool wrap = style.wrap && width > 0.0f;
    Line line;
    std::size_t lastSpace = SIZE_MAX;
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        if (codePoints[i] == U'\n') {
            line.end = i;
            line.width = Advance(line.begin, line.end);
            lines.push_back(line);
            line = Line{i + 1};
            lastSpace = SIZE_MAX;
            continue;
        }
        // Requiring a letter before this one gives every wrapped line at least one, however narrow
        // the width. In "ab cd", if the d at 4 doesn't fit, the space at 2 ends the first line and
        // the next begins at 3. A space that itself starts a line is no break point, as it would
        // leave that line empty.
        if (wrap && i > line.begin && Advance(line.begin, i + 1) > width) {
            // Break at the last space, which is dropped, or else before this letter.
            const bool atSpace = lastSpace != SIZE_MAX && lastSpace > line.begin;
            line.end = atSpace ? lastSpace : i;
            line.width = Advance(line.begin, line.end);
            lines.push_back(line);
            line = Line{atSpace ? lastSpace + 1 : i};
            lastSpace = SIZE_MAX;
        }
        if (codePoints[i] == U' ') lastSpace = i;
    }
    line.end = codePoints.size();
    line.width = Advance(line.begin, line.end);
    lines.push_back(line);
}

float TextRenderer::Advance(std::size_t begin, std::size_t end) const {
    float advance = 0.0f;
    for (std::size_t i = begin; i < end; ++i)
        if (glyphs[i]) advance += AdvanceOf(i, end);
    return advance;
}

// The glyph at `i` must not be null. Draw and Advance both pass the line's end, so the pen covers
// the same width that alignment was worked out from.
float TextRenderer::AdvanceOf(std::size_t i, std::size_t end) const {
    const Glyph& glyph = *glyphs[i];
    const bool pairInLine = i + 1 < end && glyphs[i + 1];
    return glyph.advance + (pairInLine ? font->Kerning(glyph, *glyphs[i + 1], currentPixelSize) : 0.0f);
}

}  // namespace engine
