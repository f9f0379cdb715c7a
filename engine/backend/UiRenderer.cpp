/*
 * Turns the canvases' graphics and the recorded immediate-mode commands into textured quads for
 * one shared batch. DrawCanvases collects the draw list, has the material pictures made, then
 * sends each item to the method for its kind; DrawImmediate makes a pass of its own, with its own
 * Begin and Flush. Canvas rectangles are used as they come from the layout, while immediate-mode
 * ones are flipped to an origin at the bottom left. In both passes the order of the list is the
 * order of drawing.
 */
#include "engine/backend/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/MaterialIcons.h"
#include "engine/backend/QuadBatch.h"
#include "engine/backend/TextRenderer.h"
#include "engine/backend/TextureCache.h"
#include "engine/scene/World.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A sprite's region is in its texture's pixels, origin bottom left like every rectangle of the engine; the
// texture's rows are stored from the top, which is where GL's v = 0 lies.
QuadUv SpriteUv(const Sprite& sprite) {
    const Texture& texture = *sprite.texture;
    const Rect& region = sprite.region;
    // An empty region stands for the whole texture. Here and below, v0 belongs to the bottom edge
    // and is the larger one: in a 64 x 32 texture, a region at (16, 0) of 16 x 8 gives u 0.25 to
    // 0.5 and v 1 to 0.75.
    if (region.width <= 0.0f || region.height <= 0.0f) return {0.0f, 1.0f, 1.0f, 0.0f};
    const float width = static_cast<float>(texture.Width()), height = static_cast<float>(texture.Height());
    return {region.XMin() / width, 1.0f - region.YMin() / height, region.XMax() / width, 1.0f - region.YMax() / height};
}

HorizontalAlignment Horizontal(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return HorizontalAlignment::Left;
        case TextAlignment::Right:
            return HorizontalAlignment::Right;
        default:
            return HorizontalAlignment::Center;
    }
}

// The immediate-mode anchors name a row (upper, middle, lower) and a column (left, centre, right).
TextStyle LabelStyle(const GuiStyle& style) {
    // Relies on the enum counting row by row from the upper left, 0 to 8: 5 gives column 5 % 3 =
    // 2, right, and row 5 / 3 = 1, middle. A value outside that range would read past the arrays.
    const int anchor = static_cast<int>(style.alignment);
    constexpr HorizontalAlignment columns[] = {HorizontalAlignment::Left, HorizontalAlignment::Center,
                                               HorizontalAlignment::Right};
    constexpr VerticalAlignment rows[] = {VerticalAlignment::Top, VerticalAlignment::Middle, VerticalAlignment::Bottom};
    return {.pixelSize = style.fontSize,
            .horizontal = columns[anchor % 3],
            .vertical = rows[anchor / 3],
            .wrap = false,
            .color = style.textColor};
}

// The rectangle and texture coordinates that show a texture in a rectangle the way the scale mode says.
void Fit(const Texture& texture, ScaleMode mode, Rect& rect, QuadUv& uv) {
    uv = {0.0f, 1.0f, 1.0f, 0.0f};
    if (mode == ScaleMode::StretchToFill || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const float imageAspect = static_cast<float>(texture.Width()) / static_cast<float>(std::max(texture.Height(), 1));
    const float rectAspect = rect.width / rect.height;
    const bool wider = imageAspect > rectAspect;
    // Keeps the whole texture and shrinks the rectangle around its own middle: a 200 x 100 image
    // in a 100 x 100 rectangle becomes 100 x 50, moved up by 25.
    if (mode == ScaleMode::ScaleToFit) {
        const Vector2 size =
            wider ? Vector2{rect.width, rect.width / imageAspect} : Vector2{rect.height * imageAspect, rect.height};
        rect = {rect.x + (rect.width - size.x) * 0.5f, rect.y + (rect.height - size.y) * 0.5f, size.x, size.y};
        return;
    }
    // Crop: the part of the texture with the rectangle's shape, from its middle.
    const float shown = wider ? rectAspect / imageAspect : imageAspect / rectAspect;
    // The same 200 x 100 image in a 100 x 100 rectangle shows 1 / 2 = 0.5 of its width, so 0.25 is
    // cut from each side and u runs from 0.25 to 0.75.
    const float margin = (1.0f - shown) * 0.5f;
    if (wider) {
        uv.u0 = margin;
        uv.u1 = 1.0f - margin;
    } else {
        // v0 stays the larger of the two, or the picture would turn upside down.
        uv.v1 = margin;
        uv.v0 = 1.0f - margin;
    }
}

}  // namespace

// Keeps references only, so all four must outlive the renderer.
UiRenderer::UiRenderer(QuadBatch& batch, TextRenderer& text, TextureCache& textures, MaterialIcons& icons)
    : batch(batch), text(text), textures(textures), icons(icons) {}

void UiRenderer::DrawCanvases(World& world, int pixelWidth, int pixelHeight) {
    CollectUiDrawList(world, items);
    PreparePictures();
    batch.Begin(pixelWidth, pixelHeight);
    for (const UiDrawItem& item : items) {
        if (!item.layout.onCanvas) continue;
        // Set for every item, clipped or not, so that one item's clip doesn't carry over to the
        // next.
        batch.SetClip(item.layout.clips ? &item.layout.clip : nullptr);
        switch (item.graphic->Kind()) {
            case GraphicKind::Image:
                DrawImage(item);
                break;
            case GraphicKind::Text:
                DrawText(item);
                break;
            case GraphicKind::Particles:
                DrawParticles(item);
                break;
        }
    }
    batch.Flush();
}

void UiRenderer::PreparePictures() {
    icons.BeginFrame();
    for (const UiDrawItem& item : items) {
        if (!item.layout.onCanvas || item.graphic->Kind() != GraphicKind::Image) continue;
        // Called for its effect alone; DrawImage asks for the same picture again once the batch is
        // open.
        if (const auto& image = static_cast<const Image&>(*item.graphic); image.material) icons.Get(*image.material);
    }
}

// A material wins over rounded corners, and those over a sprite, so a rounded image doesn't show
// its sprite. The cast is unchecked: the caller must have seen GraphicKind::Image.
void UiRenderer::DrawImage(const UiDrawItem& item) {
    const auto& image = static_cast<const Image&>(*item.graphic);
    if (image.material) {
        // Rendered upright into the picture, whose rows GL counts from the bottom like the screen's.
        batch.SetTexture(icons.Get(*image.material));
        batch.Add(item.layout.rect, QuadUv{}, item.color);
        return;
    }
    if (image.rounded) {
        DrawRounded(image, item);
        return;
    }
    // Without a sprite, or with one that has no texture, the white texture makes the rectangle a
    // plain fill in the item's colour.
    const bool textured = image.sprite && image.sprite->texture;
    batch.SetTexture(textured ? textures.Get(image.sprite->texture) : textures.White());
    batch.Add(item.layout.rect, textured ? SpriteUv(*image.sprite) : QuadUv{}, item.color);
}

void UiRenderer::DrawRounded(const Image& image, const UiDrawItem& item) {
    batch.SetTexture(textures.White());
    // Radius and shadow follow the vertical scale alone, which keeps corners round where the two
    // axes differ.
    const float scale = item.layout.pixelScale.y;
    const Rect& rect = item.layout.rect;
    const float radius = image.cornerRadius * scale;
    if (image.shadowSize > 0.0f) {
        const float spread = image.shadowSize * scale;
        // Added before the image so that it lies beneath, and lowered by a third of its spread: a
        // shadow size of 12 at scale 2 spreads 24 pixels and sits 8 lower. Its alpha follows the
        // item's, so both fade together.
        const Rect shadow{rect.x, rect.y - spread / 3.0f, rect.width, rect.height};
        batch.AddRounded(shadow, radius, spread, {0.2f, 0.1f, 0.25f, 0.35f * item.color.a});
    }
    batch.AddRounded(rect, radius, 1.0f, item.color);
}

void UiRenderer::DrawText(const UiDrawItem& item) {
    const auto& label = static_cast<const Text&>(*item.graphic);
    // The font size is scaled before rounding to whole pixels, so text is laid out at its final
    // size: 15 at scale 1.5 is 22.5 and gives 23. A vertical alignment other than Top is drawn as
    // Middle.
    const TextStyle style{
        .pixelSize = static_cast<int>(std::lround(static_cast<float>(label.fontSize) * item.layout.pixelScale.y)),
        .horizontal = Horizontal(label.alignment),
        .vertical =
            label.verticalAlignment == TextVerticalAlignment::Top ? VerticalAlignment::Top : VerticalAlignment::Middle,
        .wrap = true,
        .color = item.color};
    text.Draw(label.GetText(), item.layout.rect, style);
}

void UiRenderer::DrawParticles(const UiDrawItem& item) {
    const auto& system = static_cast<const ParticleSystem&>(*item.graphic);
    batch.SetTexture(textures.Spot());
    const Vector2 scale = item.layout.pixelScale;
    for (const Particle& particle : system.Particles()) {
        // Particle positions are offsets from the item's pivot, in units that pixelScale turns
        // into pixels. With the pivot at x = 100, an offset of 10, a size of 4 and a scale of 2,
        // the centre is at 120 and the quad runs from 116 to 124.
        const Vector2 centre{item.layout.pivot.x + particle.position.x * scale.x,
                             item.layout.pivot.y + particle.position.y * scale.y};
        const Vector2 size{particle.size * scale.x, particle.size * scale.y};
        batch.Add({centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y}, {},
                  particle.color * item.color);
    }
}

void UiRenderer::DrawImmediate(World& world, int pixelWidth, int pixelHeight) {
    Gui& gui = world.Get<Gui>();
    if (gui.Commands().empty()) return;
    batch.Begin(pixelWidth, pixelHeight);
    // Needed for the flip below: in a frame 600 high, a rectangle at y = 10 and 20 high gets its
    // bottom edge at 570.
    const float height = static_cast<float>(pixelHeight);
    for (const GuiCommand& command : gui.Commands()) {
        // Immediate-mode rectangles count rows from the top.
        Rect rect{command.rect.x, height - command.rect.y - command.rect.height, command.rect.width,
                  command.rect.height};
        // Only a texture command can turn blending off; it is set for each command, so the choice
        // doesn't reach the next one.
        batch.SetBlending(command.kind != GuiCommandKind::Texture || command.alphaBlend);
        if (command.kind == GuiCommandKind::Label) {
            text.Draw(gui.TextOf(command), rect, LabelStyle(command.style));
            continue;
        }
        QuadUv uv;
        // May shrink rect as well as set uv, so it has to come before the quad is added. Every
        // command that isn't a label must carry a texture, as it is dereferenced here.
        Fit(*command.texture, command.kind == GuiCommandKind::Texture ? command.scaleMode : ScaleMode::StretchToFill,
            rect, uv);
        batch.SetTexture(textures.Get(command.texture));
        batch.Add(rect, uv, Color::White());
    }
    batch.Flush();
}

}  // namespace engine
