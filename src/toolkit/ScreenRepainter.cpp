/*
 * Redraws a frame in place by working out which boxes of it went stale since the last call.
 * Repaint plans the screen's steps, then takes either the whole path or the box path. The box path
 * measures changed graphics, merges their old and new places in changed_, and draws the steps
 * again inside each box. Both paths leave drawn_ holding what each graphic last covered, which the
 * next call compares against, so the same frame has to be passed from call to call. Pixels saved
 * beneath the first changed graphic let a box that changes again skip the steps under it.
 */
#include "toolkit/ScreenRepainter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ScenePicture.h"
#include "toolkit/Graphic.h"
#include "toolkit/PixelSpans.h"
#include "toolkit/Rasterizer.h"

namespace toolkit {

namespace {

std::uint8_t ToByte(float v) {
    // Clamped before the cast, because converting an out-of-range float to a byte is undefined.
    // Adding 0.5 rounds to the nearest value: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5,
    // cut to 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Writes one colour over a box of the frame, as Texture::Fill does over all.
void FillBox(engine::Texture& frame, PixelBox box, engine::Color color) {
    const std::uint8_t px[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                ToByte(color.a)};
    const std::size_t count = static_cast<std::size_t>(box.x1 - box.x0);
    for (int y = box.y0; y < box.y1; ++y)
        PixelSpans::FillRow(frame.data() + static_cast<std::size_t>(y) * frame.pitch() +
                                static_cast<std::size_t>(box.x0) * 4,
                            count, px);
}

// Packs the box's rows tightly into out, without the frame's pitch, so out needs room for the
// box's area times 4 bytes. The box must lie inside the frame.
void CopyBox(const engine::Texture& frame, PixelBox box, std::uint8_t* out) {
    const std::size_t row = static_cast<std::size_t>(box.x1 - box.x0) * 4;
    for (int y = box.y0; y < box.y1; ++y, out += row)
        std::memcpy(out,
                    frame.data() + static_cast<std::size_t>(y) * frame.pitch() +
                        static_cast<std::size_t>(box.x0) * 4,
                    row);
}

// Writes the part of kept pixels (of the box `kept`) that lies in the box.
void PasteBox(engine::Texture& frame, PixelBox box, PixelBox kept, const std::uint8_t* in) {
    const std::size_t row = static_cast<std::size_t>(box.x1 - box.x0) * 4;
    // The box must lie inside kept, as the start below is an offset into the kept rows. With kept
    // from (10,10) to (50,30), a kept row is 160 bytes; a box starting at (14,12) skips 2 * 160 +
    // 4 * 4 = 336 bytes.
    const std::size_t keptRow = static_cast<std::size_t>(kept.x1 - kept.x0) * 4;
    in += static_cast<std::size_t>(box.y0 - kept.y0) * keptRow +
          static_cast<std::size_t>(box.x0 - kept.x0) * 4;
    for (int y = box.y0; y < box.y1; ++y, in += keptRow)
        std::memcpy(frame.data() + static_cast<std::size_t>(y) * frame.pitch() +
                        static_cast<std::size_t>(box.x0) * 4,
                    in, row);
}

}  // namespace

// The returned reference is to changed_, which the next call clears and fills again.
const std::vector<PixelBox>& ScreenRepainter::Repaint(engine::Texture& frame) {
    changed_.clear();
    changedPixels_.clear();
    lastWasWhole_ = false;
    backdropsUsed_ = 0;
    if (frame.width() != engine::Screen::width() || frame.height() != engine::Screen::height()) {
        frame.Resize(engine::Screen::width(), engine::Screen::height(), engine::Color::black());
        // The resized frame no longer holds the last picture, so nothing recorded about it can be
        // built on.
        valid_ = false;
    }
    // Planned before the version is read, so a change that planning itself makes counts as part of
    // this drawing and does not cause another one.
    const Steps steps = CanvasRenderer::PlanScreen(frame);
    // Whatever changes from here on (the drawing itself) is looked at the
    // next time.
    const std::uint64_t planned = engine::ScenePicture::version();
    // A box drawing is correct only on top of a known picture. Differing backgrounds, in number,
    // order or colour, affect the whole frame, so they go the whole way too.
    if (!valid_ || engine::ScenePicture::wholeChangeVersion() > drawnVersion_ ||
        Backgrounds(steps) != backgrounds_)
        RepaintWhole(frame, steps);
    else
        RepaintBoxes(frame, steps);
    drawnVersion_ = planned;
    return changed_;
}

// A step without a graphic is a background, which fills the frame and hides what came before it.
std::vector<engine::Color> ScreenRepainter::Backgrounds(const Steps& steps) {
    std::vector<engine::Color> colors;
    for (const CanvasRenderer::ScreenStep& step : steps)
        if (step.graphic == nullptr)
            colors.push_back(step.background);
    return colors;
}

// Also the way out for RepaintBoxes when too much changed, so it rebuilds all the records from
// nothing and does not rely on what was measured before.
void ScreenRepainter::RepaintWhole(engine::Texture& frame, const Steps& steps) {
    frame.Fill(engine::Color::black());
    drawn_.clear();
    backdrops_.clear();
    drawn_.reserve(steps.size());
    const WorldToPixels mapping = CanvasRenderer::ScreenMapping(frame);
    Rasterizer rasterizer(frame, Rasterizer::Target::Opaque);
    int layer = 0;
    for (const CanvasRenderer::ScreenStep& step : steps) {
        if (step.graphic == nullptr) {
            frame.Fill(step.background);
            // Counts the backgrounds passed so far; a graphic whose count differs next time has
            // moved to another side of a background and must be drawn again.
            ++layer;
            continue;
        }
        Drawn drawn{{}, step.clip, CanvasRenderer::TextureOf(*step.graphic), layer};
        rasterizer.set_clip(step.clip);
        // The rasterizer writes the touched pixels straight into this turn's record, so both
        // trackers are pointed anew before each graphic is drawn.
        rasterizer.Track(&drawn.bounds, false);
        rasterizer.TrackParts(step.graphic->drawnByItsParts() ? &drawn.parts : nullptr);
        CanvasRenderer::DrawGraphic(*step.graphic, mapping, rasterizer);
        drawn_[step.graphic] = std::move(drawn);
    }
    rasterizer.Track(nullptr, false);
    rasterizer.TrackParts(nullptr);
    backgrounds_ = Backgrounds(steps);
    valid_ = true;
    lastWasWhole_ = true;
    changed_.assign(1, {0, 0, frame.width(), frame.height()});
    // No comparison with the old pixels is made here: the whole frame counts as changed.
    changedPixels_ = changed_;
}

// Works in four stages: measure the changed graphics, drop those that are gone, decide whether
// boxes still pay off, then draw each box from the bottom up. Nothing may be drawn into the frame
// before the last stage, since that one saves the old pixels for comparison.
void ScreenRepainter::RepaintBoxes(engine::Texture& frame, const Steps& steps) {
    const WorldToPixels mapping = CanvasRenderer::ScreenMapping(frame);
    const PixelBox whole{0, 0, frame.width(), frame.height()};
    // What was drawn last time is updated in place: an idle frame allocates
    // nothing, and what this drawing did not meet is gone.
    ++drawing_;
    std::vector<PixelBox>& bounds = bounds_;
    // One entry per step; those of background steps stay empty, as the drawing loop handles them
    // without looking here.
    bounds.assign(steps.size(), PixelBox{});
    Rasterizer measure(frame, Rasterizer::Target::Opaque);
    // What lies before the first changed graphic is as the last drawing left it.
    std::size_t firstChanged = steps.size();
    int layer = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const CanvasRenderer::ScreenStep& step = steps[i];
        if (step.graphic == nullptr) {
            ++layer;
            continue;
        }
        const engine::Texture* texture = CanvasRenderer::TextureOf(*step.graphic);
        // A graphic not met before gets an empty record, so it has no old place to redraw, only a
        // new one.
        const auto [entry, added] = drawn_.try_emplace(step.graphic);
        const bool known = !added;
        Drawn& drawn = entry->second;
        // A stamp newer than the last drawing means the object, one above it or the texture's
        // picture changed. The other tests catch what stamps need not show: a new clip, another
        // texture or a different place among the backgrounds.
        const bool changed = !known || drawn.clip != step.clip || drawn.layer != layer ||
                             drawn.texture != texture ||
                             (texture != nullptr && texture->pictureStamp() > drawnVersion_) ||
                             step.graphic->gameObject()->latestStampOnPath() > drawnVersion_;
        if (changed) {
            firstChanged = std::min(firstChanged, i);
            // In the same place, under the same clip, over the same
            // layers, a graphic drawn by its parts changed only where a
            // part did.
            const bool byParts = known && step.graphic->drawnByItsParts() &&
                                 drawn.clip == step.clip && drawn.layer == layer &&
                                 drawn.texture == texture && !drawn.parts.empty();
            // The old place goes in before the bounds are reset, as the graphic must vanish from
            // there. One that moves from x 10-20 to x 15-25 adds both boxes, which AddChanged
            // joins into 10-25.
            if (known && !byParts)
                AddChanged(drawn.bounds.Intersect(whole));
            drawn.bounds = {};
            drawn.clip = step.clip;
            drawn.texture = texture;
            drawn.layer = layer;
            // The new parts are collected apart from drawn.parts, so that the two lists can be
            // compared below.
            parts_.clear();
            measure.set_clip(step.clip);
            measure.Track(&drawn.bounds, true);
            measure.TrackParts(step.graphic->drawnByItsParts() ? &parts_ : nullptr);
            // Measuring runs the same DrawGraphic call as the real drawing, with the same clip and
            // mapping, so the bounds follow from what drawing will do.
            CanvasRenderer::DrawGraphic(*step.graphic, mapping, measure);
            measure.Track(nullptr, false);
            measure.TrackParts(nullptr);
            if (byParts)
                AddChangedParts(drawn.parts, parts_, whole);
            else
                AddChanged(drawn.bounds.Intersect(whole));
            // Swapping keeps the new parts and hands the old list's memory to the next
            // measurement.
            std::swap(drawn.parts, parts_);
        }
        // Marks the record as met, also for an unchanged graphic; without this the sweep below
        // would erase it.
        drawn.drawing = drawing_;
        bounds[i] = drawn.bounds;
    }
    // What is no longer drawn leaves its place to what lies under it. It may
    // lie in a kept backdrop too, so those are not used this time.
    bool anyGone = false;
    // Works from the stored record alone and does not touch the graphic behind the key, which may
    // no longer exist.
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        if (it->second.drawing == drawing_) {
            ++it;
            continue;
        }
        anyGone = true;
        AddChanged(it->second.bounds.Intersect(whole));
        it = drawn_.erase(it);
    }
    if (anyGone)
        backdrops_.clear();

    // AddChanged leaves no overlaps, so the sum counts no pixel twice. In a 1000 by 1000 frame,
    // more than 600000 changed pixels lead to a whole drawing.
    long long area = 0;
    for (const PixelBox& box : changed_)
        area += box.Area();
    if (static_cast<double>(area) > kWholeShare * static_cast<double>(whole.Area())) {
        RepaintWhole(frame, steps);
        return;
    }
    std::vector<Backdrop> kept;
    // A backdrop needs at least one step below the first changed graphic. If firstChanged equals
    // the number of steps, no drawn graphic changed and there is nothing to keep pixels beneath.
    const bool keepsBackdrops = firstChanged > 0 && firstChanged < steps.size() && !anyGone;
    Rasterizer rasterizer(frame, Rasterizer::Target::Opaque);
    for (std::size_t k = 0; k < changed_.size(); ++k) {
        PixelBox box = changed_[k];
        std::size_t from = 0;
        Backdrop* backdrop = MatchingBackdrop(box, steps, firstChanged);
        // An animation's box wanders by a few pixels from frame to frame: once
        // it left the backgrounds kept for it, the next are kept for a box
        // with room around it, which the following frames' boxes lie in.
        if (backdrop == nullptr && keepsBackdrops && OverlapsKept(box)) {
            // A box from x 100 to 120 becomes 92 to 128, so the next frame's 103 to 123 still lies
            // inside and can start from the kept pixels. The cut to the frame keeps the row copies
            // within its memory.
            box = PixelBox{box.x0 - kBackdropMargin, box.y0 - kBackdropMargin,
                           box.x1 + kBackdropMargin, box.y1 + kBackdropMargin}
                      .Intersect(whole);
            // Written back because callers are told which pixels were drawn, and the margin is now
            // among them.
            changed_[k] = box;
        }
        // Saved before the first write into the box, as AddChangedPixels compares the finished box
        // with these bytes.
        before_.resize(static_cast<std::size_t>(box.Area()) * 4);
        CopyBox(frame, box, before_.data());
        if (backdrop != nullptr) {
            // Pasted before the backdrop is moved away. The move keeps it for the next drawing and
            // empties the old entry, so MatchingBackdrop skips it for later boxes of this drawing.
            PasteBox(frame, box, backdrop->box, backdrop->pixels.data());
            ++backdropsUsed_;
            kept.push_back(std::move(*backdrop));
            from = firstChanged;
        } else {
            // Starts from black like the whole drawing, so that a box with no background under it
            // comes out the same.
            FillBox(frame, box, engine::Color::black());
        }
        for (std::size_t i = from; i < steps.size(); ++i) {
            // At this moment the box holds just the steps below the first changed graphic, which
            // is what a backdrop must contain. A box that started from a backdrop has from above 0
            // and makes no second one.
            if (i == firstChanged && from == 0 && !anyGone && i > 0)
                kept.push_back(MakeBackdrop(frame, box, steps, firstChanged));
            const CanvasRenderer::ScreenStep& step = steps[i];
            if (step.graphic == nullptr) {
                FillBox(frame, box, step.background);
                continue;
            }
            if (!bounds[i].Intersects(box))
                continue;
            // The clip is cut to the box because the pixels outside are already finished; a
            // graphic drawn over itself there could blend in twice.
            rasterizer.set_clip(step.clip.Intersect(box));
            CanvasRenderer::DrawGraphic(*step.graphic, mapping, rasterizer);
        }
        AddChangedPixels(frame, box);
    }
    // Backdrops neither used nor made in this drawing are dropped here, so they last from one
    // drawing to the next and do not pile up.
    backdrops_ = std::move(kept);
}

// Compares the box with before_ in cells counted from the box's own corner, not the frame's, and
// joins changed cells first sideways, then downwards.
void ScreenRepainter::AddChangedPixels(const engine::Texture& frame, PixelBox box) {
    const std::size_t boxRow = static_cast<std::size_t>(box.x1 - box.x0) * 4;
    const std::size_t cellRow = static_cast<std::size_t>(kCell) * 4;
    // The changed cells of the band of rows before, as boxes that grow down
    // while the next band's cells below them changed alike.
    const std::size_t bandsFrom = changedPixels_.size();
    std::vector<bool>& changedCells = changedCells_;
    for (int bandY = box.y0; bandY < box.y1; bandY += kCell) {
        const int bandEnd = std::min(box.y1, bandY + kCell);
        // Rounded up so that a narrower last cell counts: a box 40 wide has (40 + 15) / 16 = 3
        // cells, the last one 8 wide.
        changedCells.assign(static_cast<std::size_t>((box.x1 - box.x0 + kCell - 1) / kCell), false);
        bool any = false;
        for (int y = bandY; y < bandEnd; ++y) {
            const std::uint8_t* now = frame.data() + static_cast<std::size_t>(y) * frame.pitch() +
                                      static_cast<std::size_t>(box.x0) * 4;
            const std::uint8_t* was = before_.data() + static_cast<std::size_t>(y - box.y0) * boxRow;
            // An unchanged row is settled by one comparison, without going through its cells.
            if (std::memcmp(now, was, boxRow) == 0)
                continue;
            for (std::size_t cell = 0; cell < changedCells.size(); ++cell) {
                if (changedCells[cell])
                    continue;
                const std::size_t at = cell * cellRow;
                // The last cell stops at the end of the row: at 40 pixels, cell 2 starts at byte
                // 128 of 160 and compares 32 bytes, not 64.
                const std::size_t bytes = std::min(cellRow, boxRow - at);
                if (std::memcmp(now + at, was + at, bytes) != 0)
                    changedCells[cell] = any = true;
            }
        }
        // A band without changes also stops boxes from growing past it, as the next run no longer
        // touches their lower edge.
        if (!any)
            continue;
        for (std::size_t cell = 0; cell < changedCells.size();) {
            if (!changedCells[cell]) {
                ++cell;
                continue;
            }
            std::size_t end = cell;
            while (end < changedCells.size() && changedCells[end])
                ++end;
            // With cells 1 and 2 changed in a box 40 wide, the run goes from x0 + 16 to x0 + 40,
            // since x0 + 48 would lie outside.
            const PixelBox run{box.x0 + static_cast<int>(cell) * kCell, bandY,
                               std::min(box.x1, box.x0 + static_cast<int>(end) * kCell), bandEnd};
            // The same columns as a box of the band above grow it down.
            bool grown = false;
            // The search starts at this box's own entries, so a run does not extend a box found
            // for another changed box.
            for (std::size_t i = bandsFrom; i < changedPixels_.size() && !grown; ++i) {
                PixelBox& above = changedPixels_[i];
                if (above.y1 == run.y0 && above.x0 == run.x0 && above.x1 == run.x1) {
                    above.y1 = run.y1;
                    grown = true;
                }
            }
            if (!grown)
                changedPixels_.push_back(run);
            cell = end;
        }
    }
}

ScreenRepainter::Backdrop* ScreenRepainter::MatchingBackdrop(PixelBox box, const Steps& steps,
                                                             std::size_t firstChanged) {
    // With no step below the first changed one, or no changed graphic at all, there is nothing a
    // backdrop could stand for.
    if (firstChanged == 0 || firstChanged >= steps.size())
        return nullptr;
    for (Backdrop& backdrop : backdrops_) {
        if (!backdrop.box.Contains(box) || backdrop.graphics.size() != firstChanged ||
            backdrop.pixels.empty())
            continue;
        bool same = true;
        // The steps compared here are already known to be unchanged, so matching graphics, order
        // and clips is enough for the pixels to hold. Backgrounds compare as null; their colours
        // were checked in Repaint.
        for (std::size_t i = 0; i < firstChanged && same; ++i)
            same = backdrop.graphics[i] == steps[i].graphic && backdrop.clips[i] == steps[i].clip;
        if (same)
            return &backdrop;
    }
    return nullptr;
}

bool ScreenRepainter::OverlapsKept(PixelBox box) const {
    for (const Backdrop& backdrop : backdrops_)
        if (backdrop.box.Intersects(box))
            return true;
    return false;
}

ScreenRepainter::Backdrop ScreenRepainter::MakeBackdrop(const engine::Texture& frame, PixelBox box,
                                                        const Steps& steps,
                                                        std::size_t firstChanged) {
    Backdrop backdrop{box, {}, {}, std::vector<std::uint8_t>(static_cast<std::size_t>(box.Area()) * 4)};
    backdrop.graphics.reserve(firstChanged);
    backdrop.clips.reserve(firstChanged);
    // The steps are recorded along with the pixels, as they are what a later match is judged by.
    for (std::size_t i = 0; i < firstChanged; ++i) {
        backdrop.graphics.push_back(steps[i].graphic);
        backdrop.clips.push_back(steps[i].clip);
    }
    CopyBox(frame, box, backdrop.pixels.data());
    return backdrop;
}

void ScreenRepainter::AddChangedParts(const std::vector<Rasterizer::Part>& before,
                                      const std::vector<Rasterizer::Part>& after, PixelBox whole) {
    // Parts are compared in drawing order: one added, gone or drawn in
    // another place in the order differs from its counterpart, and both
    // count as changed.
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        // If A, B, C becomes A, C, then A matches, B and C differ in second place, and the old C
        // has no counterpart: the boxes of B and C are added.
        if (i < before.size() && i < after.size() && before[i].SameAs(after[i]))
            continue;
        if (i < before.size())
            AddChanged(before[i].box.Intersect(whole));
        if (i < after.size())
            AddChanged(after[i].box.Intersect(whole));
    }
}

// Keeps changed_ free of empty and overlapping boxes and at no more than kMaxBoxes entries.
void ScreenRepainter::AddChanged(PixelBox box) {
    if (box.IsEmpty())
        return;
    // Boxes that overlap become one, so no pixel is drawn twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < changed_.size(); ++i)
            if (changed_[i].Intersects(box)) {
                // The grown box may now reach boxes that were already passed, so the search starts
                // over. It ends because each merge takes one box off the list.
                box = box.Union(changed_[i]);
                changed_.erase(changed_.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
    }
    changed_.push_back(box);
    if (changed_.size() <= kMaxBoxes)
        return;
    // Too many: the two that grow least by becoming one do.
    std::size_t bestI = 0, bestJ = 1;
    long long bestGrowth = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < changed_.size(); ++i)
        for (std::size_t j = i + 1; j < changed_.size(); ++j) {
            // The boxes are apart, so this is the number of unchanged pixels that joining would
            // draw as well. Two 10 by 10 boxes side by side with a gap of 10 give 300 - 200 = 100.
            const long long growth = changed_[i].Union(changed_[j]).Area() -
                                     changed_[i].Area() - changed_[j].Area();
            if (growth < bestGrowth)
                bestGrowth = growth, bestI = i, bestJ = j;
        }
    const PixelBox joined = changed_[bestI].Union(changed_[bestJ]);
    // bestJ is the larger index and goes first; erasing bestI first would shift it.
    changed_.erase(changed_.begin() + static_cast<std::ptrdiff_t>(bestJ));
    changed_.erase(changed_.begin() + static_cast<std::ptrdiff_t>(bestI));
    // The joined box may overlap others, so it goes through the merging again. Seven boxes less
    // two plus one make six, so this call does not have to join for number again.
    AddChanged(joined);
}

}  // namespace toolkit
