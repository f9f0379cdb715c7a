#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class SceneRenderer;

// Pictures of materials for the interface: a small round slime cushion of the material, seen from the front and
// shaded by the slime's own shader, in a texture of its own with a clear background. A picture is rendered the
// first time its material is asked for and again only once the material looks different, so a steady frame
// renders none and allocates nothing. Pictures no frame asked for lately are drawn over for new materials once
// `KeptPictures` exist, so a slider dragged through many looks does not pile up textures.
class MaterialIcons {
public:
    // Texels across a picture; mipmapped, so it stays smooth drawn smaller.
    static constexpr int Size = 256;
    static constexpr std::size_t KeptPictures = 48;

    explicit MaterialIcons(SceneRenderer& scene);
    ~MaterialIcons();
    MaterialIcons(const MaterialIcons&) = delete;
    MaterialIcons& operator=(const MaterialIcons&) = delete;

    // Starts a frame: the pictures asked for from now on are the ones it shows.
    void BeginFrame();
    // The texture picturing the material, rendered now when none shows it as it is. Rendering binds its own
    // framebuffer, viewport and program, so ask outside a batch of quads; the bound framebuffer is restored.
    unsigned Get(const Material& material);
    // How many pictures were rendered so far.
    std::uint64_t Renders() const { return renders; }

private:
    // What of a material shows in its picture (its name does not).
    struct Look {
        Color baseColor;
        float glossiness = 0.0f;
        Color specularColor;
        Color rimColor;
        float rimPower = 0.0f;
        TextureRef texture;
        SurfacePattern pattern = SurfacePattern::Plain;
        Color patternColor;

        static Look Of(const Material& material);
        bool operator==(const Look&) const = default;
    };
    struct Picture {
        Look look;
        unsigned texture = 0;
        unsigned framebuffer = 0;
        std::uint64_t lastFrame = 0;
    };

    Picture& Reusable();
    Picture& Create();
    void Render(Picture& picture, const Material& material);

    SceneRenderer& scene;
    MeshRef cushion;
    unsigned depth = 0;
    std::vector<Picture> pictures;
    std::uint64_t frame = 1;
    std::uint64_t renders = 0;
};

}  // namespace engine
