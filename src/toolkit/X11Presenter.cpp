/*
 * Shows pixels in an SDL window on a local X11 display through shared memory, over a connection of
 * its own. ForWindow sets everything up or gives null. For each frame, Pixels waits until the last
 * put has been read, remakes the image if the size changed and lends its memory; Send then puts
 * the changed boxes. Shown waits the same way and lends the memory for reading. The putPending
 * flag joins these: Send sets it, and the completion event or a timeout clears it.
 */
#include "toolkit/X11Presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace toolkit {

namespace {

// How long a frame waits at most for the display to read the last put
// before it writes the pixels again: a display that stopped answering must
// not stop the frames.
constexpr int kPutWaitMilliseconds = 250;

// Shared memory needs the display on this machine.
bool IsLocal(const char* displayName) {
    // Takes ":0" and "unix:0" but not "host:0", which names a display reached over the network.
    return displayName != nullptr &&
           (displayName[0] == ':' || std::strncmp(displayName, "unix:", 5) == 0);
}

// An attach the display refuses comes back as an error; it is caught here
// rather than ending the process, as Xlib's default handler would.
bool attachRefused = false;
// Xlib ignores the returned value, so the flag alone carries the outcome back to MakeImage.
int NoteAttachError(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

}  // namespace

// Owns the connection, the graphics context and the shared image, but not the window, which is
// SDL's. The image is either null or fully usable: MakeImage undoes its steps and leaves null on
// each failure, and ReleaseImage goes back to null.
struct X11Presenter::Impl {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    int completionType = 0;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    WindowPicture::Pixels pixels;
    bool putPending = false;

    ~Impl() {
        // Detaching the image and freeing the context both go through the display, so the
        // connection closes last.
        ReleaseImage();
        if (gc != nullptr)
            XFreeGC(display, gc);
        if (display != nullptr)
            XCloseDisplay(display);
    }

    bool MakeImage(int width, int height) {
        image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                                &segment, static_cast<unsigned>(width),
                                static_cast<unsigned>(height));
        if (image == nullptr)
            return false;
        if (image->bits_per_pixel != 32) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        // Rows may be padded, so the size comes from bytes_per_line rather than from the width.
        const std::size_t bytes =
            static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
        segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment.shmid < 0) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        void* memory = shmat(segment.shmid, nullptr, 0);
        if (memory == reinterpret_cast<void*>(-1)) {
            shmctl(segment.shmid, IPC_RMID, nullptr);
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        // Both pointers must mark the start of the block, since XShmPutImage finds the image's
        // place in the segment from their difference.
        segment.shmaddr = image->data = static_cast<char*>(memory);
        segment.readOnly = False;
        attachRefused = false;
        XErrorHandler previous = XSetErrorHandler(NoteAttachError);
        const bool attached = XShmAttach(display, &segment) != 0;
        // A refusal arrives later than the call, so this waits for it while NoteAttachError is
        // still installed. The handler is process-wide, so the previous one goes back at once.
        XSync(display, False);
        XSetErrorHandler(previous);
        // Gone once both sides let go of it, even if the process dies.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached || attachRefused) {
            shmdt(segment.shmaddr);
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        std::memset(memory, 0, bytes);
        // With an alpha mask of 0, a bar drawn by WindowPicture is a zero word, the same as the
        // memory just cleared.
        pixels = {reinterpret_cast<std::uint8_t*>(memory),
                  image->bytes_per_line,
                  width,
                  height,
                  static_cast<std::uint32_t>(image->red_mask),
                  static_cast<std::uint32_t>(image->green_mask),
                  static_cast<std::uint32_t>(image->blue_mask),
                  0};
        return true;
    }

    void ReleaseImage() {
        if (image == nullptr)
            return;
        XShmDetach(display, &segment);
        // The display lets go of the memory before it goes.
        XSync(display, False);
        putPending = false;
        shmdt(segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
        pixels = {};
    }
};

std::unique_ptr<X11Presenter> X11Presenter::ForWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the structure, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    const char* name = DisplayString(info.info.x11.display);
    if (!IsLocal(name))
        return nullptr;
    auto impl = std::make_unique<Impl>();
    // A second connection keeps the completion events out of SDL's queue. From here on, an early
    // return lets ~Impl free whatever has been made.
    impl->display = XOpenDisplay(name);
    if (impl->display == nullptr || XShmQueryExtension(impl->display) != True)
        return nullptr;
    impl->window = info.info.x11.window;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(impl->display, impl->window, &attributes) == 0)
        return nullptr;
    impl->visual = attributes.visual;
    impl->depth = attributes.depth;
    // Puts raise no exposure events that would pile up unread.
    XGCValues values{};
    values.graphics_exposures = False;
    impl->gc = XCreateGC(impl->display, impl->window, GCGraphicsExposures, &values);
    // The server hands out extension event numbers at run time, so the type is worked out per
    // connection.
    impl->completionType = XShmGetEventBase(impl->display) + ShmCompletion;
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    // Making an image now also tries the attach, so a display that refuses shared memory gives
    // null here and not at the first frame.
    if (impl->gc == nullptr || !impl->MakeImage(std::max(1, width), std::max(1, height)))
        return nullptr;
    return std::unique_ptr<X11Presenter>(new X11Presenter(std::move(impl)));
}

X11Presenter::X11Presenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
X11Presenter::~X11Presenter() = default;

const WindowPicture::Pixels* X11Presenter::Shown() {
    AwaitPut();
    return impl_->image != nullptr ? &impl_->pixels : nullptr;
}

int X11Presenter::putsInFlight() const {
    return impl_->putPending ? 1 : 0;
}

void X11Presenter::AwaitPut() {
    XEvent event;
    while (impl_->putPending) {
        // Reads what the display sent without blocking; nothing else is
        // asked for on this connection, and nothing is left to pile up.
        while (XPending(impl_->display) > 0) {
            XNextEvent(impl_->display, &event);
            if (event.type == impl_->completionType)
                impl_->putPending = false;
        }
        if (!impl_->putPending)
            return;
        // Polls only once the queue is empty, since an event that Xlib has already read would not
        // wake it. The limit holds for each wait; on a timeout or error the put counts as done.
        pollfd connection{ConnectionNumber(impl_->display), POLLIN, 0};
        if (poll(&connection, 1, kPutWaitMilliseconds) <= 0)
            impl_->putPending = false;
    }
}

// Sets fresh when the memory is new and zeroed, so nothing of earlier frames is in it. After a
// null result the old image is gone too, and Send gives false until a later call succeeds.
WindowPicture::Pixels* X11Presenter::Pixels(int width, int height, bool& fresh) {
    fresh = false;
    AwaitPut();
    if (impl_->image != nullptr && impl_->pixels.width == width && impl_->pixels.height == height)
        return &impl_->pixels;
    impl_->ReleaseImage();
    if (width <= 0 || height <= 0 || !impl_->MakeImage(width, height))
        return nullptr;
    fresh = true;
    return &impl_->pixels;
}

bool X11Presenter::Send(const std::vector<PixelBox>& boxes) {
    if (impl_->image == nullptr)
        return false;
    const PixelBox whole{0, 0, impl_->pixels.width, impl_->pixels.height};
    // Counts the boxes that will really be put, so the completion request falls on the last
    // non-empty one. With three boxes, the third outside the window, left starts at 2 and the
    // second put asks for the event.
    std::size_t left = 0;
    for (const PixelBox& box : boxes)
        left += box.Intersect(whole).IsEmpty() ? 0 : 1;
    for (const PixelBox& box : boxes) {
        const PixelBox put = box.Intersect(whole);
        if (put.IsEmpty())
            continue;
        // Only the last put says when it is done: the display reads them in order.
        const bool last = --left == 0;
        XShmPutImage(impl_->display, impl_->window, impl_->gc, impl_->image, put.x0, put.y0,
                     put.x0, put.y0, static_cast<unsigned>(put.x1 - put.x0),
                     static_cast<unsigned>(put.y1 - put.y0), last ? True : False);
        // If no box touches the window, nothing is put and the flag stays as it was, so AwaitPut
        // does not wait for an event that will not come.
        impl_->putPending = impl_->putPending || last;
    }
    // Puts sit in Xlib's buffer until flushed, so without this they could stay unsent until the
    // next wait.
    return XFlush(impl_->display) != 0;
}

}  // namespace toolkit
