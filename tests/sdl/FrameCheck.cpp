// Checks the PNG frames of a window run of the autopilot, in the order of their names: some
// frame shows the main menu (its two green buttons side by side, play online and play with
// bots), from then on some frame the hint panel (its dark panel, white hint text and green
// ready button), and after that some frame shows four heroes (four separate areas of the
// skins' body colours) and some frame the final leaderboard (its silver and bronze rows).
// Prints what it found; exits 0 when all four were seen.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

struct Frame {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Pixels;  // RGB
    Rgb At(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 3;
        return {Pixels[i], Pixels[i + 1], Pixels[i + 2]};
    }
};

bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Body colours of the four skins.
constexpr std::array<Rgb, 4> Skins{
    {{0xF7, 0x6B, 0x6B}, {0x8E, 0x4E, 0xC6}, {0x3D, 0xD6, 0x8C}, {0x0E, 0xA5, 0xE9}}};

bool IsSkin(Rgb c) {
    return std::any_of(Skins.begin(), Skins.end(), [c](Rgb s) { return Near(c, s, 6); });
}

// Separate areas of skin colour of at least `minimum` pixels.
int SkinAreas(const Frame& f, int minimum) {
    std::vector<char> seen(static_cast<size_t>(f.Width) * static_cast<size_t>(f.Height), 0);
    int areas = 0;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < f.Height; ++y) {
        for (int x = 0; x < f.Width; ++x) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(f.Width) + static_cast<size_t>(x);
            if (seen[i] || !IsSkin(f.At(x, y))) {
                continue;
            }
            int size = 0;
            stack.assign(1, {x, y});
            seen[i] = 1;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                ++size;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx, ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= f.Width || ny >= f.Height) {
                        continue;
                    }
                    const size_t j = static_cast<size_t>(ny) * static_cast<size_t>(f.Width) +
                                     static_cast<size_t>(nx);
                    if (!seen[j] && IsSkin(f.At(nx, ny))) {
                        seen[j] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            areas += size >= minimum ? 1 : 0;
        }
    }
    return areas;
}

int Count(const Frame& f, Rgb colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(f.Height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(f.Width, x1); ++x) {
            n += Near(f.At(x, y), colour) ? 1 : 0;
        }
    }
    return n;
}

bool MainMenu(const Frame& f) {
    const int w = f.Width, h = f.Height;
    const Rgb green{0x1F, 0x7A, 0x4D};
    const int y0 = h * 34 / 100, y1 = h * 42 / 100;
    const int left = Count(f, green, w * 22 / 100, y0, w * 46 / 100, y1);
    const int right = Count(f, green, w * 54 / 100, y0, w * 78 / 100, y1);
    return left > w * h / 200 && right > w * h / 200;
}

bool HintPanel(const Frame& f) {
    const int w = f.Width, h = f.Height;
    // The ready button's green under the panel's middle, white text above it.
    const int green = Count(f, {0x1F, 0x7A, 0x4D}, w * 2 / 5, h * 2 / 3, w * 3 / 5, h * 3 / 4);
    const int white = Count(f, {0xFF, 0xFF, 0xFF}, w / 5, h / 4, w * 4 / 5, h / 2);
    return green > w * h / 200 && white > 200;
}

bool Leaderboard(const Frame& f) {
    const int rows = f.Width * f.Height / 40;
    return Count(f, {0xC9, 0xD1, 0xDC}, 0, 0, f.Width, f.Height) > rows &&
           Count(f, {0xD3, 0x8B, 0x5D}, 0, 0, f.Width, f.Height) > rows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: window_frame_check FOLDER\n";
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.path().extension() == ".png") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    bool menu = false, hint = false, heroes = false, board = false;
    for (const auto& file : files) {
        Frame f;
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &f.Width, &f.Height, &channels, 3);
        if (data == nullptr) {
            std::cerr << file << ": not a readable PNG\n";
            return 1;
        }
        f.Pixels.assign(data,
                        data + static_cast<size_t>(f.Width) * static_cast<size_t>(f.Height) * 3);
        stbi_image_free(data);
        const bool m = MainMenu(f);
        const bool h = HintPanel(f);
        const int areas = SkinAreas(f, f.Width * f.Height / 1500);
        const bool b = Leaderboard(f);
        std::cout << file.filename().string() << ": main menu " << (m ? "yes" : "no")
                  << ", hint panel " << (h ? "yes" : "no") << ", hero areas " << areas
                  << ", leaderboard " << (b ? "yes" : "no") << "\n";
        menu = menu || m;
        hint = hint || (menu && h);
        heroes = heroes || (hint && areas >= 4);
        board = board || (hint && b);
    }
    std::cout << "main menu " << menu << ", hint panel " << hint << ", four heroes " << heroes
              << ", leaderboard " << board << "\n";
    return files.size() > 0 && menu && hint && heroes && board ? 0 : 1;
}
