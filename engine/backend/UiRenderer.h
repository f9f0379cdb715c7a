#pragma once

#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

class Image;
class MaterialIcons;
class QuadBatch;
class TextRenderer;
class TextureCache;
class World;

// Draws the user interface over the scene: the canvases' graphics in their draw order (images with their
// sprites and tints or the pictures of their materials, texts, particles), and after the immediate-mode pass what
// it recorded.
class UiRenderer {
public:
    UiRenderer(QuadBatch& batch, TextRenderer& text, TextureCache& textures, MaterialIcons& icons);

    void DrawCanvases(World& world, int pixelWidth, int pixelHeight);
    void DrawImmediate(World& world, int pixelWidth, int pixelHeight);

private:
    // Renders the pictures of the materials this frame shows that are not ready, before the quads are batched.
    void PreparePictures();
    void DrawImage(const UiDrawItem& item);
    void DrawRounded(const Image& image, const UiDrawItem& item);
    void DrawText(const UiDrawItem& item);
    void DrawParticles(const UiDrawItem& item);

    QuadBatch& batch;
    TextRenderer& text;
    TextureCache& textures;
    MaterialIcons& icons;
    std::vector<UiDrawItem> items;
};

}  // namespace engine
