/*
 * Connects tweens to what they animate: each target class finds the part it drives when
 * constructed, then passes values between that part and a tween's value record. A failed lookup
 * leaves a null pointer, which the methods here check, so reads give 0 and writes do nothing. A
 * missing image or text is logged once, at construction.
 */
#include "framework/tween/TweenTarget.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Log.h"

namespace Quillon::Tween {

namespace {
const char* TargetName(TargetType type) {
    switch (type) {
        case TargetType::Image: return "Image";
        case TargetType::AlphaGroup: return "AlphaGroup";
        case TargetType::Rect: return "Rect";
        case TargetType::Text: return "Text";
    }
    return "unknown";
}

std::string ObjectName(const Platform::SceneObject* obj) { return obj ? "'" + obj->Name() + "'" : "(none)"; }

void ReportMissing(const char* component, const Platform::SceneObject* obj) {
    Platform::Log::Error(std::string("tween : object ") + ObjectName(obj) + " has no " + component);
}
}  // namespace

// The number still identifies a value outside the enum, whose name comes out as "unknown".
void ReportUnsupportedTarget(TargetType type, const char* kind, const Platform::SceneObject* obj) {
    Platform::Log::Error(std::string("tween : target type ") + TargetName(type) + " (" +
                         std::to_string(static_cast<int>(type)) + ") cannot animate " + kind + " on object " +
                         ObjectName(obj));
}

namespace TargetValues {

void ReadRotation(const Platform::UiRect* rect, TweenValues& out) {
    // Whole degrees, halves to even, kept in [0, 360).
    float deg = rect ? std::nearbyint(rect->WorldRotation()) : 0.0f;
    // Rounding can reach the upper bound: 359.7 becomes 360 and then 0.
    if (deg >= 360.0f) deg -= 360.0f;
    out = TweenValues(deg);
}
void WriteRotation(Platform::UiRect* rect, const TweenValues& in) {
    if (rect) rect->SetWorldRotation(in[0]);
}

}  // namespace TargetValues

TargetImage::TargetImage(Platform::SceneObject* obj) : m_image(obj ? obj->GetComponent<Platform::UiImage>() : nullptr) {
    if (!m_image) ReportMissing("UiImage", obj);
}

TargetAlphaGroup::TargetAlphaGroup(Platform::SceneObject* obj)
    : m_alphaGroup(obj ? obj->GetComponent<Platform::UiAlphaGroup>() : nullptr) {
    // The one set-up gap that is repaired rather than reported.
    if (!m_alphaGroup && obj) m_alphaGroup = obj->AddComponent<Platform::UiAlphaGroup>();
}

TweenFadeData& TargetAlphaGroup::GetTargetData(TweenFadeData& d) {
    d.TargetData = TweenValues(m_alphaGroup ? m_alphaGroup->alpha : 0.0f);
    return d;
}

void TargetAlphaGroup::SetTargetData(const TweenFadeData& d) {
    if (!m_alphaGroup) return;
    const float a = d.TargetData[0];
    // Interactive only when fully opaque.
    m_alphaGroup->interactable = a >= 1.0f;
    // A fade that ends at 0.95 leaves both flags false.
    m_alphaGroup->blocksPointer = a >= 1.0f;
    m_alphaGroup->alpha = a;
}

TargetRect::TargetRect(Platform::SceneObject* obj) : m_uiRect(obj ? &obj->Rect() : nullptr) {}

TargetText::TargetText(Platform::SceneObject* obj) : m_text(obj ? obj->GetComponent<Platform::UiText>() : nullptr) {
    if (!m_text) ReportMissing("UiText", obj);
}

void TargetText::FormatNumber(float value, std::string& out) {
    // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, unlike the halves-to-even
    // rounding in ReadRotation.
    double r = std::round(static_cast<double>(value));
    if (r == 0.0) r = 0.0;  // no "-0"
    // The largest finite float has 39 digits, so a sign and the terminator still fit.
    char buf[48];
    int n = 0;
    // A long long ends near 9.22e18, and casting a larger value to it would be undefined. NaN
    // fails this test too, so it also goes to snprintf.
    if (std::fabs(r) < 9.0e18) {
        const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(r));
        n = static_cast<int>(res.ptr - buf);
    } else {
        n = std::snprintf(buf, sizeof buf, "%.0f", r);
    }
    out.assign(buf, static_cast<size_t>(n > 0 ? n : 0));
}

void TargetText::SetTargetData(const TweenNumberData& d) {
    if (m_text) FormatNumber(d.TargetData[0], m_text->text);
}

}  // namespace Quillon::Tween
