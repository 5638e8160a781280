// Target adapters: read and write the animated element's values for one kind of value.
//
//  kind      Image            AlphaGroup     Rect              Text
//  move      rect position    -              anchored position -
//  rotation  rect rotation    -              rotation          -
//  scale     rect scale       -              local scale       -
//  fade      colour alpha     group alpha    -                 colour alpha
//  colour    colour r,g,b,a   -              -                 colour r,g,b,a
//  number    -                -              -                 shown number
#pragma once
#include <array>
#include <memory>
#include <new>
#include <type_traits>

#include "framework/tween/TweenLerper.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Quillon::Tween {

template <class T>
class ITweenTarget {
public:
    virtual ~ITweenTarget() = default;
    // Fills data.TargetData from the element and returns data.
    virtual T& GetTargetData(T& data) = 0;
    // Writes data.TargetData to the element.
    virtual void SetTargetData(const T& data) = 0;
    // When SetTargetData only copies the values over the element's own floats, where
    // they go: the tween then writes them there without a call. None by default. (The
    // argument only picks the value kind in adapters that serve several.)
    virtual void* DirectValues(const T& /*kind*/) { return nullptr; }
};

namespace TargetValues {
// The floats a direct write covers: a Vector2 and a Color are plain runs of floats.
static_assert(sizeof(Vector2) == 2 * sizeof(float) && std::is_trivially_copyable_v<Vector2>);
static_assert(sizeof(Color) == 4 * sizeof(float) && std::is_trivially_copyable_v<Color>);
}  // namespace TargetValues

// Value-kind helpers shared by the adapters; inline, as they run on every update.
namespace TargetValues {
// Anchored position and local scale of a rect.
inline void ReadMove(const Platform::UiRect* rect, TweenValues& out) {
    out = TweenValues(rect ? rect->anchoredPosition : Vector2{});
}
inline void WriteMove(Platform::UiRect* rect, const TweenValues& in) {
    if (rect) rect->anchoredPosition = {in[0], in[1]};
}
inline void ReadScale(const Platform::UiRect* rect, TweenValues& out) {
    out = TweenValues(rect ? rect->localScale : Vector2{1.0f, 1.0f});
}
inline void WriteScale(Platform::UiRect* rect, const TweenValues& in) {
    if (rect) rect->localScale = {in[0], in[1]};
}
// World rotation about the screen normal: read as whole degrees in [0, 360).
void ReadRotation(const Platform::UiRect* rect, TweenValues& out);
void WriteRotation(Platform::UiRect* rect, const TweenValues& in);
// Colour alpha, and colour r, g, b, a (a shorter array leaves the rest as it was).
inline void ReadAlpha(const Platform::UiGraphic* g, TweenValues& out) { out = TweenValues(g ? g->color.a : 0.0f); }
inline void WriteAlpha(Platform::UiGraphic* g, const TweenValues& in) {
    if (g) g->color.a = in[0];
}
inline void ReadColor(const Platform::UiGraphic* g, TweenValues& out) { out = TweenValues(g ? g->color : Color{}); }
inline void WriteColor(Platform::UiGraphic* g, const TweenValues& in) {
    if (!g) return;
    float* channels[4] = {&g->color.r, &g->color.g, &g->color.b, &g->color.a};
    for (int i = 0; i < in.count && i < 4; ++i) *channels[i] = in[i];
}
}  // namespace TargetValues

// The object's UiImage: its rect's position, rotation and scale, its colour and alpha.
class TargetImage final : public ITweenTarget<TweenMoveData>,
                          public ITweenTarget<TweenRotationData>,
                          public ITweenTarget<TweenScaleData>,
                          public ITweenTarget<TweenFadeData>,
                          public ITweenTarget<TweenColorData> {
public:
    explicit TargetImage(Platform::SceneObject* obj);
    // Rotation has no plain float storage to hand out: the base's null stays visible.
    using ITweenTarget<TweenRotationData>::DirectValues;

    TweenMoveData& GetTargetData(TweenMoveData& d) override { return Read(d, &TargetValues::ReadMove); }
    void SetTargetData(const TweenMoveData& d) override {
        if (m_image) TargetValues::WriteMove(&m_image->Rect(), d.TargetData);
    }
    void* DirectValues(const TweenMoveData&) override { return m_image ? &m_image->Rect().anchoredPosition : nullptr; }
    TweenRotationData& GetTargetData(TweenRotationData& d) override { return Read(d, &TargetValues::ReadRotation); }
    void SetTargetData(const TweenRotationData& d) override {
        if (m_image) TargetValues::WriteRotation(&m_image->Rect(), d.TargetData);
    }
    TweenScaleData& GetTargetData(TweenScaleData& d) override { return Read(d, &TargetValues::ReadScale); }
    void SetTargetData(const TweenScaleData& d) override {
        if (m_image) TargetValues::WriteScale(&m_image->Rect(), d.TargetData);
    }
    void* DirectValues(const TweenScaleData&) override { return m_image ? &m_image->Rect().localScale : nullptr; }
    TweenFadeData& GetTargetData(TweenFadeData& d) override {
        TargetValues::ReadAlpha(m_image, d.TargetData);
        return d;
    }
    void SetTargetData(const TweenFadeData& d) override { TargetValues::WriteAlpha(m_image, d.TargetData); }
    void* DirectValues(const TweenFadeData&) override { return m_image ? &m_image->color.a : nullptr; }
    TweenColorData& GetTargetData(TweenColorData& d) override {
        TargetValues::ReadColor(m_image, d.TargetData);
        return d;
    }
    void SetTargetData(const TweenColorData& d) override { TargetValues::WriteColor(m_image, d.TargetData); }
    void* DirectValues(const TweenColorData&) override { return m_image ? &m_image->color : nullptr; }

private:
    template <class D>
    D& Read(D& d, void (*read)(const Platform::UiRect*, TweenValues&)) {
        read(m_image ? &m_image->Rect() : nullptr, d.TargetData);
        return d;
    }
    Platform::UiImage* m_image = nullptr;
};

// The object's UiAlphaGroup (added when missing); interactive only when fully opaque.
class TargetAlphaGroup final : public ITweenTarget<TweenFadeData> {
public:
    explicit TargetAlphaGroup(Platform::SceneObject* obj);
    TweenFadeData& GetTargetData(TweenFadeData& d) override;
    void SetTargetData(const TweenFadeData& d) override;

private:
    Platform::UiAlphaGroup* m_alphaGroup = nullptr;
};

// The object's own UiRect.
class TargetRect final : public ITweenTarget<TweenMoveData>,
                         public ITweenTarget<TweenRotationData>,
                         public ITweenTarget<TweenScaleData> {
public:
    explicit TargetRect(Platform::SceneObject* obj);
    using ITweenTarget<TweenRotationData>::DirectValues;

    TweenMoveData& GetTargetData(TweenMoveData& d) override {
        TargetValues::ReadMove(m_uiRect, d.TargetData);
        return d;
    }
    void SetTargetData(const TweenMoveData& d) override { TargetValues::WriteMove(m_uiRect, d.TargetData); }
    void* DirectValues(const TweenMoveData&) override { return m_uiRect ? &m_uiRect->anchoredPosition : nullptr; }
    TweenRotationData& GetTargetData(TweenRotationData& d) override {
        TargetValues::ReadRotation(m_uiRect, d.TargetData);
        return d;
    }
    void SetTargetData(const TweenRotationData& d) override { TargetValues::WriteRotation(m_uiRect, d.TargetData); }
    TweenScaleData& GetTargetData(TweenScaleData& d) override {
        TargetValues::ReadScale(m_uiRect, d.TargetData);
        return d;
    }
    void SetTargetData(const TweenScaleData& d) override { TargetValues::WriteScale(m_uiRect, d.TargetData); }
    void* DirectValues(const TweenScaleData&) override { return m_uiRect ? &m_uiRect->localScale : nullptr; }

private:
    Platform::UiRect* m_uiRect = nullptr;
};

// The object's UiText: colour, alpha, or a number shown as a whole number.
class TargetText final : public ITweenTarget<TweenFadeData>,
                         public ITweenTarget<TweenColorData>,
                         public ITweenTarget<TweenNumberData> {
public:
    explicit TargetText(Platform::SceneObject* obj);
    using ITweenTarget<TweenNumberData>::DirectValues;

    TweenFadeData& GetTargetData(TweenFadeData& d) override {
        TargetValues::ReadAlpha(m_text, d.TargetData);
        return d;
    }
    void SetTargetData(const TweenFadeData& d) override { TargetValues::WriteAlpha(m_text, d.TargetData); }
    void* DirectValues(const TweenFadeData&) override { return m_text ? &m_text->color.a : nullptr; }
    TweenColorData& GetTargetData(TweenColorData& d) override {
        TargetValues::ReadColor(m_text, d.TargetData);
        return d;
    }
    void SetTargetData(const TweenColorData& d) override { TargetValues::WriteColor(m_text, d.TargetData); }
    void* DirectValues(const TweenColorData&) override { return m_text ? &m_text->color : nullptr; }
    // The shown text is not read back: the record keeps what it had.
    TweenNumberData& GetTargetData(TweenNumberData& d) override { return d; }
    void SetTargetData(const TweenNumberData& d) override;

    // "0" format: rounded to a whole number (halves away from zero), no separators.
    static void FormatNumber(float value, std::string& out);

private:
    Platform::UiText* m_text = nullptr;
};

// Builds the adapter of a target type for the value kind T; none when the type cannot
// animate that kind (a set-up error, logged).
template <class T>
class TweenTargetFactory {
public:
    // Room for any adapter built in place (CreateAt).
    static constexpr size_t kStorageSize = 48;
    // Builds into storage when given, on the heap otherwise.
    using Creator = ITweenTarget<T>* (*)(Platform::SceneObject*, void* storage);

    TweenTargetFactory() {
        Register<TargetImage>(TargetType::Image);
        Register<TargetAlphaGroup>(TargetType::AlphaGroup);
        Register<TargetRect>(TargetType::Rect);
        Register<TargetText>(TargetType::Text);
    }

    std::unique_ptr<ITweenTarget<T>> Create(TargetType type, Platform::SceneObject* obj) const {
        return std::unique_ptr<ITweenTarget<T>>(CreateAt(type, obj, nullptr));
    }
    // In place in storage (kStorageSize bytes, pointer-aligned); the caller destroys it.
    ITweenTarget<T>* CreateAt(TargetType type, Platform::SceneObject* obj, void* storage) const {
        const auto i = static_cast<size_t>(type);
        if (i < m_creators.size() && m_creators[i] && obj) return m_creators[i](obj, storage);
        ReportUnsupported(type, obj);
        return nullptr;
    }

private:
    template <class A>
    void Register(TargetType type) {
        if constexpr (std::is_base_of_v<ITweenTarget<T>, A>) {
            static_assert(sizeof(A) <= kStorageSize && alignof(A) <= alignof(void*));
            m_creators[static_cast<size_t>(type)] = [](Platform::SceneObject* o, void* storage) -> ITweenTarget<T>* {
                if (storage) return new (storage) A(o);
                return new A(o);
            };
        }
    }
    static void ReportUnsupported(TargetType type, const Platform::SceneObject* obj);

    std::array<Creator, 4> m_creators{};
};

// Logs a tween that cannot be built on its target.
void ReportUnsupportedTarget(TargetType type, const char* kind, const Platform::SceneObject* obj);

template <class T>
const char* TweenKindName() {
    if constexpr (std::is_same_v<T, TweenMoveData>) return "move";
    else if constexpr (std::is_same_v<T, TweenRotationData>) return "rotation";
    else if constexpr (std::is_same_v<T, TweenScaleData>) return "scale";
    else if constexpr (std::is_same_v<T, TweenFadeData>) return "fade";
    else if constexpr (std::is_same_v<T, TweenColorData>) return "colour";
    else if constexpr (std::is_same_v<T, TweenNumberData>) return "number";
    else return "sprite animation";
}

template <class T>
void TweenTargetFactory<T>::ReportUnsupported(TargetType type, const Platform::SceneObject* obj) {
    ReportUnsupportedTarget(type, TweenKindName<T>(), obj);
}

}  // namespace Quillon::Tween
