// The tween engine in one include: easing curves, code-built tweens, groups played by
// id, and the tween components set up on scene objects.
#pragma once
#include "framework/tween/Animations.h"
#include "framework/tween/CTween.h"
#include "framework/tween/CTweens.h"
#include "framework/tween/Easing.h"
#include "framework/tween/TweenChainer.h"
#include "framework/tween/TweenComponents.h"
#include "framework/tween/TweenLerper.h"
#include "framework/tween/TweenTarget.h"
#include "framework/tween/TweenTypes.h"
