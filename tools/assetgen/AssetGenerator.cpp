// Draws and synthesizes the toy's generated assets from the slime catalogue:
//   squish_assetgen ASSETS_DIR
// writes Icons/<id>.png, Textures/<id>.png, Sounds/squish_<id>.wav for every catalogue entry, the grain files
// the entries list, the interface sprites and sounds, and the program's icon in AppIcon/. Deterministic: the
// same catalogue gives the same files, and each slime's files depend on that slime's entry alone, so adding or
// moving a slime changes only its own files. An entry with "handMadeArt": true keeps the icon and texture an
// artist drew; only its sound is made.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "Canvas.h"
#include "DataNode.h"
#include "Synth.h"
#include "WavFile.h"

namespace {

using assetgen::Canvas;
using assetgen::DataFault;
using assetgen::DataNode;
using assetgen::Rgba;

constexpr float Pi = 3.14159265f;

// The slimes' files to write, each by its path, made by a step run once every entry has been read: a fault in the
// data is then reported before any file is written, and never leaves some slimes' files made again and the others
// old. A file several entries name (the grains slimes share) is made once.
using Steps = std::map<std::string, std::function<void()>>;

// Every file the generator makes is written through these: its folder is made first, and a file that can't be
// written stops the generator naming it, rather than leave the build with an asset missing and say it made them.
void MakeFolderOf(const std::string& path) {
    std::error_code ignored;  // a folder that can't be made shows as the file that can't be written
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
}

void SaveImage(const Canvas& canvas, const std::string& path) {
    MakeFolderOf(path);
    if (!canvas.SavePng(path)) throw DataFault{path, {}, "can't be written"};
}

void SaveSound(const std::string& path, const std::vector<float>& samples, assetgen::WavEncoding encoding,
               int rate = assetgen::SampleRate) {
    MakeFolderOf(path);
    if (!assetgen::SaveWav(path, samples, encoding, rate)) throw DataFault{path, {}, "can't be written"};
}

// Each slime's noise comes from its id, never from its place in the catalogue.
std::uint32_t SeedOf(const std::string& id) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : id) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

Rgba FromJson(const DataNode& c) { return {c[0].Number(), c[1].Number(), c[2].Number(), 1.0f}; }

Rgba Hue(float h) {
    const auto channel = [h](float offset) { return 0.5f + 0.5f * std::cos(2 * Pi * (h + offset)); };
    return {channel(0.0f), channel(0.33f), channel(0.67f), 1.0f};
}

// A tileable surface pattern in 0..1 coordinates; white keeps the material's colour, darker or coloured
// texels modulate it.
Rgba Pattern(const std::string& name, float u, float v, std::uint32_t seed) {
    const auto hash = [seed](int x, int y) {
        std::uint32_t h =
            static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h & 0xffff) / 65535.0f;
    };
    const float tau = 2 * Pi;
    if (name == "stripes") {
        const float s = 0.5f + 0.5f * std::sin(tau * 6 * (u + v));
        return {0.8f + 0.2f * s, 0.8f + 0.2f * s, 0.8f + 0.2f * s, 1};
    }
    if (name == "dots" || name == "bubbles") {
        const int cells = name == "dots" ? 8 : 5;
        const int cx = static_cast<int>(u * cells), cy = static_cast<int>(v * cells);
        const float ox = hash(cx, cy) * 0.5f + 0.25f, oy = hash(cy, cx) * 0.5f + 0.25f;
        const float d = std::hypot(u * cells - cx - ox, v * cells - cy - oy);
        const float r = name == "dots" ? 0.18f : 0.12f + 0.15f * hash(cx + 7, cy);
        // The surface stays below white, so that what marks a dot or a bubble's rim shows after clamping.
        const float l =
            name == "dots" ? (d < r ? 0.75f : 1.0f) : 0.82f + 0.18f * std::exp(-std::pow((d - r) * 25, 2.0f));
        return {l, l, l, 1};
    }
    if (name == "glitter" || name == "galaxy") {
        const int cells = 32;
        const int cx = static_cast<int>(u * cells), cy = static_cast<int>(v * cells);
        const float sparkle = hash(cx, cy) > 0.82f ? 1.0f : 0.0f;
        const float neb = name == "galaxy" ? 0.5f + 0.5f * std::sin(tau * (2 * u + std::sin(tau * v))) : 0.0f;
        const float base = name == "galaxy" ? 0.7f + 0.5f * neb : 0.9f;
        return {base + 0.8f * sparkle, base * 0.9f + 0.8f * sparkle, base + 0.8f * sparkle, 1};
    }
    if (name == "marble") {
        const float vein =
            std::fabs(std::sin(tau * (3 * u + 0.6f * std::sin(tau * 2 * v) + 0.3f * std::sin(tau * 5 * u))));
        const float l = 0.75f + 0.25f * std::pow(vein, 0.4f);
        return {l, l, l, 1};
    }
    if (name == "rainbow") {
        const Rgba h = Hue(u + 0.3f * std::sin(tau * v));
        return {0.6f + 0.4f * h.r, 0.6f + 0.4f * h.g, 0.6f + 0.4f * h.b, 1};
    }
    return {1, 1, 1, 1};
}

void DrawTexture(const std::string& path, const std::string& pattern, std::uint32_t seed) {
    Canvas canvas(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) canvas.At(x, y) = Pattern(pattern, (x + 0.5f) / 256, (y + 0.5f) / 256, seed);
    SaveImage(canvas, path);
}

// The slime as the pickers show it: a soft blob in its colour with its pattern and a glossy highlight.
// The slime of an icon, filling the square of `size` pixels at (left, top) of the canvas.
void PaintIconSlime(Canvas& canvas, int left, int top, int size, Rgba colour, const std::string& pattern, float gloss,
                    std::uint32_t seed) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float nx = (x + 0.5f - size * 0.5f) / (size * 0.44f);
            const float ny = (y + 0.5f - size * 0.56f) / (size * 0.36f);
            const float r = std::pow(std::pow(std::fabs(nx), 2.6f) + std::pow(std::fabs(ny), 2.6f), 1.0f / 2.6f);
            const float coverage = std::clamp((1.0f - r) * size * 0.4f, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            const Rgba p = Pattern(pattern, (x + 0.5f) / size, (y + 0.5f) / size, seed);
            const float shade = 1.05f - 0.35f * std::max(0.0f, ny);
            Rgba c{colour.r * p.r * shade, colour.g * p.g * shade, colour.b * p.b * shade, 1};
            canvas.Blend(left + x, top + y, c, coverage);
        }
    canvas.FillCircle(left + size * 0.36f, top + size * 0.42f, size * 0.09f, {1, 1, 1, 0.35f + 0.5f * gloss});
    canvas.FillCircle(left + size * 0.30f, top + size * 0.52f, size * 0.035f, {1, 1, 1, 0.3f + 0.4f * gloss});
}

void DrawIcon(const std::string& path, Rgba colour, const std::string& pattern, float gloss, std::uint32_t seed,
              int size = 128) {
    Canvas canvas(size, size);
    PaintIconSlime(canvas, 0, 0, size, colour, pattern, gloss, seed);
    SaveImage(canvas, path);
}

// A grain file is named after its kind and its number, "Sounds/Grains/crackle_2.wav"; its seed comes from its
// name, so each file stays the same whatever else the catalogue lists.
void PlanGrainFile(Steps& steps, const std::string& assets, const DataNode& grain) {
    static const std::map<std::string, assetgen::GrainKind> kinds = {{"pop", assetgen::GrainKind::Pop},
                                                                     {"crackle", assetgen::GrainKind::Crackle},
                                                                     {"bubble", assetgen::GrainKind::Bubble}};
    const std::string relativePath = grain.Text();
    const std::string stem = std::filesystem::path(relativePath).stem().string();
    const auto kind = kinds.find(stem.substr(0, stem.find('_')));
    if (kind == kinds.end())
        grain.Fail("\"" + relativePath + "\" names no kind of grain (pop_N, crackle_N or bubble_N)");
    const std::filesystem::path path = std::filesystem::path(assets) / relativePath;
    steps[path.string()] = [path, kind = kind->second, seed = SeedOf(stem)] {
        SaveSound(path.string(), assetgen::SynthesizeGrain(kind, seed), assetgen::WavEncoding::Pcm16);
    };
}

void DrawSprites(const std::string& dir) {
    const Rgba white{1, 1, 1, 1};
    const auto rounded = [&](const std::string& name, int w, int h, float radius) {
        Canvas c(w, h);
        c.FillRoundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), radius, white);
        SaveImage(c, dir + "/" + name + ".png");
    };
    rounded("panel", 128, 128, 40);
    rounded("button", 128, 64, 30);
    rounded("bar", 64, 32, 15);
    Canvas dot(32, 32);
    dot.FillCircle(16, 16, 15, white);
    SaveImage(dot, dir + "/dot.png");
    Canvas background(64, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 64; ++x) {
            const float t = y / 127.0f;
            background.At(x, y) = {0.99f - 0.08f * t, 0.90f + 0.04f * t, 0.96f, 1};
        }
    SaveImage(background, dir + "/background.png");
}

// The program's own icon, in the sizes desktops and a web app's manifest look for: a plain glossy pink slime. The
// maskable one is for a phone's home screen, which cuts an icon to its own shape: the square is filled with the
// page's background, and the slime keeps inside the middle circle that every shape leaves whole.
void DrawAppIcons(const std::string& dir) {
    const Rgba pink{0.97f, 0.42f, 0.68f, 1};
    for (const int size : {16, 24, 32, 48, 64, 128, 192, 256, 512})
        DrawIcon(dir + "/squish-" + std::to_string(size) + ".png", pink, "plain", 0.9f, 0, size);
    constexpr int MaskableSize = 512;
    constexpr int SlimeSize = MaskableSize * 3 / 5;
    constexpr int Margin = (MaskableSize - SlimeSize) / 2;
    Canvas maskable(MaskableSize, MaskableSize);
    for (int y = 0; y < MaskableSize; ++y)
        for (int x = 0; x < MaskableSize; ++x) maskable.At(x, y) = {0.99f, 0.90f, 0.96f, 1};
    PaintIconSlime(maskable, Margin, Margin, SlimeSize, pink, "plain", 0.9f, 0);
    SaveImage(maskable, dir + "/squish-maskable-512.png");
}

// A designer data file, parsed; a fault names the file and the line and column.
nlohmann::json ReadDataFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw DataFault{file, {}, "can't be read"};
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw DataFault{file, {}, error.what()};
    }
}

void PlanSlime(Steps& steps, const std::string& assets, const DataNode& entry) {
    const std::uint32_t seed = SeedOf(entry["id"].Text());
    const DataNode material = entry["material"];
    const DataNode slime = entry["slime"];
    const std::string pattern = material.Has("pattern") ? material["pattern"].Text() : "plain";
    const float gloss = material["glossiness"].Number();
    if (!(entry.Has("handMadeArt") && entry["handMadeArt"].Flag())) {
        const std::string texture = assets + "/" + material["texture"].Text();
        const std::string icon = assets + "/" + entry["icon"].Text();
        const Rgba colour = FromJson(material["baseColor"]);
        steps[texture] = [=] { DrawTexture(texture, pattern, seed); };
        steps[icon] = [=] { DrawIcon(icon, colour, pattern, gloss, seed); };
    }
    const float spring = slime["springForce"].Number();
    const assetgen::SquishVoice voice{.pitch = std::clamp(std::sqrt(spring / 60.0f), 0.6f, 1.6f),
                                      .wetness = std::clamp(1.0f - slime["damping"].Number() / 14.0f, 0.1f, 1.0f),
                                      .brightness = gloss,
                                      .seed = seed * 7919u};
    const std::string sound = assets + "/" + entry["sound"].Text();
    steps[sound] = [=] {
        SaveSound(sound, assetgen::SynthesizeSquishLoop(voice, 1.5f), assetgen::WavEncoding::ImaAdpcm);
    };
    // Slimes share grain files; each is made from its own name, so whichever entry plans it makes the same file.
    if (entry.Has("grains"))
        for (std::size_t i = 0; i < entry["grains"].Size(); ++i) PlanGrainFile(steps, assets, entry["grains"][i]);
}

std::size_t Generate(const std::string& assets) {
    const std::string catalogueFile = assets + "/Data/Slimes.json";
    const std::string sceneFile = assets + "/Data/MainScene.json";
    const nlohmann::json catalogue = ReadDataFile(catalogueFile);
    const nlohmann::json scene = ReadDataFile(sceneFile);
    const DataNode slimes = DataNode(catalogue, catalogueFile)["slimes"];
    Steps steps;
    for (std::size_t i = 0; i < slimes.Size(); ++i) PlanSlime(steps, assets, slimes[i]);
    // The user slime's defaults have no id of their own; they are seeded under the name of their files.
    nlohmann::json userSlime = DataNode(scene, sceneFile)["userSlime"]["defaults"].Json();
    userSlime["id"] = "user_slime";
    PlanSlime(steps, assets, DataNode(userSlime, sceneFile, "userSlime.defaults"));
    for (const auto& [file, make] : steps) make();
    DrawSprites(assets + "/Sprites");
    DrawAppIcons(assets + "/AppIcon");
    SaveSound(assets + "/Sounds/level_up_fanfare.wav", assetgen::SynthesizeLevelUpFanfare(),
              assetgen::WavEncoding::Pcm16, assetgen::InterfaceSampleRate);
    for (int variant = 0; variant < assetgen::ClickVariants; ++variant)
        SaveSound(assets + "/Sounds/click_" + std::to_string(variant + 1) + ".wav", assetgen::SynthesizeClick(variant),
                  assetgen::WavEncoding::Pcm16, assetgen::InterfaceSampleRate);
    return slimes.Size() + 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: squish_assetgen ASSETS_DIR\n");
        return 2;
    }
    const std::string assets = argv[1];
    try {
        const std::size_t count = Generate(assets);
        std::printf("squish_assetgen: wrote assets for %zu slimes into %s\n", count, assets.c_str());
        return 0;
    } catch (const DataFault& fault) {
        std::fprintf(stderr, "squish_assetgen: %s: %s%s%s\n", fault.file.c_str(), fault.path.c_str(),
                     fault.path.empty() ? "" : ": ", fault.what.c_str());
        return 1;
    }
}
