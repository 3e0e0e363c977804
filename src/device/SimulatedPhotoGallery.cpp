/*
 * Serves scripted picks, and loads pictures from real files. Both do their work during the call
 * and post only the callback through FrameCall, so the results are fixed before the caller hears
 * of them.
 */
#include "device/SimulatedPhotoGallery.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "device/FrameCall.h"

namespace device {

std::shared_ptr<PhotoGallery> PhotoGallery::CreateDefault() {
    return std::make_shared<SimulatedPhotoGallery>();
}

void SimulatedPhotoGallery::ScriptPick(std::vector<std::string> files) {
    PickAnswer answer;
    for (auto& file : files)
        answer.items.push_back({std::move(file)});
    picks_.push_back(std::move(answer));
}

void SimulatedPhotoGallery::ScriptPickError(std::string error) {
    picks_.push_back({std::move(error), {}});
}

void SimulatedPhotoGallery::PickImages(PickCallback onPicked) {
    ++pickCalls_;
    // Stays empty when the script has run out: the callback then gets no error and no items.
    PickAnswer answer;
    if (!picks_.empty()) {
        answer = std::move(picks_.front());
        picks_.pop_front();
    }
    FrameCall::Post([answer = std::move(answer), onPicked = std::move(onPicked)] {
        if (onPicked)
            onPicked(answer.error, answer.items);
    });
}

void SimulatedPhotoGallery::LoadImage(const Item& item, bool /*fullSize*/, LoadCallback onLoaded) {
    loadedPaths_.push_back(item.path);
    std::string error;
    engine::TexturePtr picture;
    std::ifstream in(item.path, std::ios::binary);
    if (!in) {
        error = "Cannot open " + item.path;
    } else {
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        picture = std::make_shared<engine::Texture>();
        if (!picture->LoadImage(bytes)) {
            // The message is taken from the picture before it is released; the callback then gets
            // a null picture with the error.
            error = "Cannot decode " + item.path + ": " + picture->error();
            picture.reset();
        }
    }
    FrameCall::Post(
        [error = std::move(error), picture = std::move(picture), onLoaded = std::move(onLoaded)] {
            if (onLoaded)
                onLoaded(error, picture);
        });
}

}  // namespace device
