#pragma once
// The screen of an X display of a test's own, as a player sits at it: the pointer moved and its
// buttons and the keys pressed through the server's test extension (XTest), so that they reach
// whatever has the server's focus exactly as a real keyboard's and mouse's do (a compositor
// whose output is a window there, or a window manager's windows), and pictures of the whole
// screen as it shows. Main thread only.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

class XScreen {
public:
    // Key symbols of the keys the tests press.
    static constexpr uint32_t kReturn = 0xFF0D;
    static constexpr uint32_t kEscape = 0xFF1B;
    static constexpr uint32_t kF4 = 0xFFC1;
    static constexpr uint32_t kAlt = 0xFFE9;
    static constexpr uint32_t kControl = 0xFFE3;
    static constexpr uint32_t kUp = 0xFF52;
    static constexpr uint32_t kDown = 0xFF54;

    // A picture of the screen: blue, green, red and a spare byte a pixel, rows packed.
    struct Picture {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> pixels;
        const uint8_t* Pixel(int32_t x, int32_t y) const { return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    };

    explicit XScreen(const std::string& display)
    {
        connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection)) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        root = screen->root;
        width = screen->width_in_pixels;
        height = screen->height_in_pixels;
        // A spot of the screen's own at its bottom-right corner, which no window manager handles.
        rest = xcb_generate_id(connection);
        const uint32_t values[] = {screen->black_pixel, 1};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, rest, root, int16_t(width - kRestSide),
                          int16_t(height - kRestSide), kRestSide, kRestSide, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection, rest);
        xcb_flush(connection);
    }
    ~XScreen() { xcb_disconnect(connection); }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool Connected() const { return root != 0; }

    // Whether a window manager that follows the desktop conventions manages the screen.
    bool HasWindowManager() const
    {
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, uint16_t(sizeof name - 1), name), nullptr);
        bool managed = false;
        if (atom && atom->atom != XCB_ATOM_NONE) {
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            managed = property && xcb_get_property_value_length(property) == 4;
            std::free(property);
        }
        std::free(atom);
        return managed;
    }

    // Each returns once the server has taken the input.
    void MovePointer(int32_t x, int32_t y) { Fake(XCB_MOTION_NOTIFY, 0, x, y); }
    // Rests the pointer on the screen's own spot at its bottom-right corner, raised above every
    // window: the windows lose the pointer, and the window it moves onto next is entered anew and
    // told where it is. (A compositor whose output is a window here follows the display's pointer
    // by how far it moves, and may lose where it is after a jump.)
    void RestPointer()
    {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, rest, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        Fake(XCB_MOTION_NOTIFY, 0, width - kRestSide / 2, height - kRestSide / 2);
    }
    void Click(uint8_t button = 1)
    {
        Fake(XCB_BUTTON_PRESS, button, 0, 0);
        Fake(XCB_BUTTON_RELEASE, button, 0, 0);
    }
    // Presses and releases the key with the modifier keys (key symbols too) held around it.
    void PressKey(uint32_t key, const std::vector<uint32_t>& held = {})
    {
        for (uint32_t modifier : held) {
            Fake(XCB_KEY_PRESS, Code(modifier), 0, 0);
        }
        Fake(XCB_KEY_PRESS, Code(key), 0, 0);
        Fake(XCB_KEY_RELEASE, Code(key), 0, 0);
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            Fake(XCB_KEY_RELEASE, Code(*it), 0, 0);
        }
    }

    // What the screen shows now; false when the server gave no picture.
    bool Grab(Picture& picture) const
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0, 0, width, height, ~0u), nullptr);
        const size_t bytes = size_t(width) * size_t(height) * 4;
        const bool whole = reply && reply->depth >= 24 && size_t(xcb_get_image_data_length(reply)) == bytes;
        if (whole) {
            picture.width = width;
            picture.height = height;
            const uint8_t* data = xcb_get_image_data(reply);
            picture.pixels.assign(data, data + bytes);
        }
        std::free(reply);
        return whole;
    }

private:
    // The key code that gives the key symbol, 0 for none.
    uint8_t Code(uint32_t symbol) const
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr);
        uint8_t code = 0;
        if (reply && reply->keysyms_per_keycode > 0) {
            const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
            const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
            for (int i = 0; i < length && code == 0; ++i) {
                if (symbols[i] == symbol) {
                    code = uint8_t(setup->min_keycode + i / reply->keysyms_per_keycode);
                }
            }
        }
        std::free(reply);
        return code;
    }

    void Fake(uint8_t type, uint8_t detail, int32_t x, int32_t y)
    {
        xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root : XCB_NONE,
                            int16_t(x), int16_t(y), 0);
        // A round trip: the server has handled the input once its answer comes.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    // The side of the spot the pointer rests on, in pixels.
    static constexpr uint16_t kRestSide = 8;

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_window_t rest = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};
