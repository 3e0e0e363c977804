#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"
#include "toolkit/PixelMapping.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace toolkit {

class Graphic;
class Rasterizer;

// Draws canvases as laid out, in software, into RGBA textures: images (plain,
// sliced, tiled and filled sprites, or a colour), raw images and labels,
// tinted by their colour and faded by the canvas groups above them, clipped
// by the masks above them. Graphics draw in the order the raycaster picks
// from (DrawOrder: canvases by sorting order, then hierarchy order), so what
// is on top is what a tap reaches; cameras draw by depth, before the overlay
// canvases.
class CanvasRenderer {
public:
    // Makes the engine's cameras and screen capture draw through this
    // renderer. Called when a canvas wakes; safe to call again.
    static void Install();

    // What the screen shows: every camera without a target texture draws its
    // canvases (lowest depth first), then the overlay canvases on top. The
    // target keeps its size and is scaled from the screen onto it.
    static void PaintScreen(engine::Texture& target);
    // The canvases that name the camera as theirs, scaled from the screen
    // onto the target.
    static void PaintCamera(engine::Camera& camera, engine::Texture& target);
    // The graphics of one subtree as the screen would draw them, with the
    // world rectangle of its root fitted to the target.
    static void PaintSubtree(engine::GameObject* root, engine::Texture& target);
    // The same into a new texture of the given size cleared to a colour.
    static engine::TexturePtr RenderToTexture(engine::GameObject* root, int width, int height,
                                              engine::Color clear = engine::Color::clear());

    // Draws the subtree's graphics with a mapping of one's own.
    static void DrawTree(engine::GameObject* root, const WorldToPixels& mapping,
                         Rasterizer& rasterizer);

    // One step of drawing the screen: a camera's background over everything
    // drawn before it, or one graphic inside the clip box of its masks.
    struct ScreenStep {
        Graphic* graphic = nullptr;  // none: the background
        engine::Color background;
        PixelBox clip;
    };
    // Lays the canvases out, renders the cameras that draw into textures and
    // lists, in order, the steps that draw the screen onto a target of that
    // size (PaintScreen runs them all over the whole target).
    static std::vector<ScreenStep> PlanScreen(const engine::Texture& target);
    // How the screen maps onto a target of that size.
    static WorldToPixels ScreenMapping(const engine::Texture& target);
    // The texture whose pixels a graphic shows (a sprite's, a raw image's), if any.
    static const engine::Texture* TextureOf(const Graphic& graphic);
    // One graphic as the screen draws it.
    static void DrawGraphic(Graphic& graphic, const WorldToPixels& mapping, Rasterizer& rasterizer);
};

}  // namespace toolkit
