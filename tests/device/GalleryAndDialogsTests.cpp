/*
 * Drives the simulated photo gallery and native dialogs, whose callbacks arrive when the world
 * runs a frame and not inside the call that asked for them. Picking yields items without checking
 * that their files can be read; loading an item is what opens and decodes it. Alerts are closed by
 * a scripted button press, and both alerts and toasts stay listed for inspection.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/SimulatedNativeDialogs.h"
#include "device/SimulatedPhotoGallery.h"
#include "engine/Texture.h"
#include "support/ImageFiles.h"
#include "support/TestWorld.h"

namespace {

class GalleryAndDialogsTest : public testsupport::WorldTest {};

TEST_F(GalleryAndDialogsTest, PickedFilesAreDecodedWhenLoaded) {
    const std::string path = world.dataPath() + "/pictures/a.png";
    // The sides differ, so a picture with width and height swapped would read 5 where 7 is
    // expected.
    testsupport::WriteFileBytes(path, engine::Texture(7, 5, engine::Color::white()).EncodeToPNG());
    device::SimulatedPhotoGallery gallery;
    // The second path is never written, yet it is still picked. Its error appears only on loading.
    gallery.ScriptPick({path, world.dataPath() + "/pictures/missing.png"});

    std::vector<device::PhotoGallery::Item> picked;
    gallery.PickImages(
        [&](const std::string& error, std::vector<device::PhotoGallery::Item> items) {
            EXPECT_TRUE(error.empty());
            picked = std::move(items);
        });
    EXPECT_TRUE(picked.empty()) << "answers come in a later frame";
    world.RunFrames(1);
    ASSERT_EQ(picked.size(), 2u);

    std::vector<std::string> errors;
    engine::TexturePtr picture;
    for (const auto& item : picked)
        gallery.LoadImage(item, true, [&](const std::string& error, engine::TexturePtr loaded) {
            errors.push_back(error);
            if (loaded)
                picture = loaded;
        });
    world.RunFrames(1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 7);
    EXPECT_TRUE(errors[0].empty());
    // A result of 0 from rfind with start position 0 means the text begins with this prefix.
    EXPECT_EQ(errors[1].rfind("Cannot open ", 0), 0u);

    bool answered = false;
    gallery.PickImages(
        [&](const std::string& error, std::vector<device::PhotoGallery::Item> items) {
            // Stays false if the callback never runs, so the check below covers a missing answer
            // as well as a wrong one.
            answered = error.empty() && items.empty();
        });
    world.RunFrames(1);
    EXPECT_TRUE(answered) << "nothing scripted: nothing picked";
}

TEST_F(GalleryAndDialogsTest, AlertClosesWhenItsButtonIsPressed) {
    device::SimulatedNativeDialogs dialogs;
    bool closed = false;
    dialogs.ShowAlert("Title", "Message", "Ok", [&] { closed = true; });
    dialogs.ShowToast("Copied");
    EXPECT_TRUE(dialogs.alertOpen());
    // The press is accepted at once, but the close callback waits for the next frame.
    ASSERT_TRUE(dialogs.PressAlertButton());
    EXPECT_FALSE(closed);
    world.RunFrames(1);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(dialogs.PressAlertButton());
    EXPECT_EQ(dialogs.alerts().at(0).button, "Ok");
    EXPECT_EQ(dialogs.toasts(), std::vector<std::string>{"Copied"});
}

}  // namespace
