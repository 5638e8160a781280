// Where generated files go, and a record of each for the manifest and the contact sheet.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "raster.h"

namespace Art {

struct Produced {
    std::string file;  // relative to the output folder, e.g. "sprites/hexa_cell_red.png"
    std::string group;
    std::string what;
    int w = 0;
    int h = 0;
    float seconds = 0.0f;  // sounds only
    double buildMs = 0.0;  // time spent making it
};

class Output {
public:
    Output(std::string root, bool keepThumbs) : m_root(std::move(root)), m_keepThumbs(keepThumbs) {}

    // Saves sprites/<name>.png and keeps a downscaled copy for the contact sheet.
    void Sprite(const std::string& name, const std::string& group, const std::string& what, const Image& img);
    // Saves <folder>/<name>.png outside the game's sprites (the web page's icons).
    void Picture(const std::string& folder, const std::string& name, const std::string& group, const std::string& what,
                 const Image& img);
    // Writes <folder>/<name>.wav from mono samples in -1..1.
    void Sound(const std::string& folder, const std::string& name, const std::string& what,
               const std::vector<float>& samples, int rate);

    const std::vector<Produced>& Files() const { return m_files; }
    const std::vector<Image>& Thumbs() const { return m_thumbs; }

private:
    std::string m_root;
    bool m_keepThumbs = false;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    double Lap();
    std::vector<Produced> m_files;
    std::vector<Image> m_thumbs;  // one per sprite, in order
};

// A tiny 5x7 pixel font for the contact sheet labels (upper case, digits, _ . -).
void DrawLabel(Image& img, int x, int y, const std::string& text, Rgba c, int scale = 1);

}  // namespace Art
