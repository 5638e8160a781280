/*
 * Describes the running game as a single line of JSON and writes it to a file. DumpJson takes one
 * SceneView of the world and passes it to the helpers, which each build one part of the tree.
 * Parts that do not exist at the moment still get their top-level key, with null, false, zero or
 * an empty value, so a reader can rely on the keys being there. The ordered JSON type keeps keys
 * in the order they are added, so the order of the statements is the order of the output.
 * Positions are converted to window pixels and then rounded by Px.
 */
#include "app/StateDump.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "crosspromo/CrossPromoBanner.h"
#include "crosspromo/CrossPromoIcon.h"
#include "crosspromo/CrossPromoManager.h"
#include "crosspromo/CrossPromoPopup.h"
#include "framework/core/QuillonEngine.h"
#include "framework/locale/LocaleText.h"
#include "framework/locale/LocalizationManager.h"
#include "framework/ui/Screens.h"
#include "scenetransition/SceneTransitionManager.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/effects/BlocksGridAnimator.h"
#include "game/blocks/BlocksPersister.h"
#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/BricksFallGrid.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/board/BlocksGridItem.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/blocks/tray/BlocksSelectRotator.h"
#include "game/shell/BlocksIntro.h"
#include "platform/Graphics.h"
#include "rategame/RateGameManager.h"

namespace AppState {

using Platform::SceneObject;
using Platform::Vector2;
using Platform::World;
namespace Blocks = Fernwick::Blocks;
using Drive::SceneView;
using Drive::ScreenCentre;
using Drive::ToWindow;

namespace {

// Window pixels to two decimals: stable text, far finer than a pixel.
double Px(float v) { return std::round(double(v) * 100.0) / 100.0; }

using Json = nlohmann::ordered_json;

// Expects a point already converted to window pixels and only rounds it: 12.3456 is stored as
// 12.35. The key names are passed in because a piece stores two points in one object.
void PutPoint(Json& j, const char* kx, const char* ky, Vector2 window) {
    j[kx] = Px(window.x);
    j[ky] = Px(window.y);
}

// Lists the cells in the order Grids() gives them, not sorted by row and column, so a reader
// should go by "r" and "c" and not by the position in the array.
Json BoardJson(const SceneView& v) {
    Json cells = Json::array();
    const World& world = *v.world;
    const Blocks::BoardRules& rules = v.board->Rules();
    for (const Blocks::BlocksGridItem* cell : v.board->Grids()) {
        Json c = Json::object();
        const Blocks::GridItemData& at = cell->GetGridItemData();
        const int index = cell->CellIndex();
        // A negative index means the cell has no place in the rules. The test comes first so that
        // the rules are not asked about it; such a cell is reported as neither filled nor
        // playable.
        const bool filled = index >= 0 && rules.IsFilled(index);
        c["r"] = at.R;
        c["c"] = at.C;
        c["playable"] = index >= 0 && rules.IsPlayable(index);
        c["filled"] = filled;
        if (filled) {
            c["color"] = static_cast<int>(rules.ColorOf(index));
        } else {
            // Null, since any number here would read as a colour. The key stays, so filled and
            // empty cells have the same shape.
            c["color"] = nullptr;
        }
        PutPoint(c, "x", "y", ToWindow(world, ScreenCentre(*cell->ItemRect())));
        cells.push_back(std::move(c));
    }
    Json board = Json::object();
    board["rows"] = rules.Rows();
    board["cols"] = rules.Cols();
    board["cells"] = std::move(cells);
    return board;
}

Json PieceJson(const SceneView& v, const Blocks::BlocksSelectItem& piece, bool bomb) {
    const World& world = *v.world;
    const Blocks::TrayModel& model = v.tray->Model();
    Json p = Json::object();
    // The bomb is not looked up in the tray model; it gets slot 0, and "bomb" is what tells it
    // from an ordinary piece in that slot.
    p["slot"] = bomb ? 0 : model.PieceAt(piece.Id()).slot;
    p["shape"] = piece.IndexShape();
    p["rotation"] = piece.RotationIndex();
    p["fits"] = v.Fits(piece);
    p["bomb"] = bomb;
    p["dragging"] = piece.IsDragging();
    PutPoint(p, "x", "y", ToWindow(world, ScreenCentre(*piece.ItemRect())));
    // A piece may have no child rect. Both coordinates are then null, so the keys are present
    // either way.
    if (const Platform::UiRect* first = piece.FirstChildRect()) {
        PutPoint(p, "first_x", "first_y", ToWindow(world, ScreenCentre(*first)));
    } else {
        p["first_x"] = nullptr;
        p["first_y"] = nullptr;
    }
    return p;
}

Json TrayJson(const SceneView& v) {
    Json tray = Json::array();
    const Blocks::TrayModel& model = v.tray->Model();
    // The model decides which pieces count and the tray supplies the object for each id. An id
    // without an object is left out, so the array can be shorter than the list of active ids.
    for (int id : model.Actives())
        if (const Blocks::BlocksSelectItem* piece = v.tray->Item(id)) tray.push_back(PieceJson(v, *piece, false));
    // Added after the ordinary pieces, and only when the model is in bomb mode, whether or not a
    // bomb object exists outside it.
    if (model.IsBombMode())
        if (const Blocks::BlocksSelectItem* bomb = v.tray->GetBomb()) tray.push_back(PieceJson(v, *bomb, true));
    return tray;
}

// Drawn at all: the text's alpha times every alpha group above it.
bool Visible(const Quillon::Locale::LocaleText& label) {
    const Platform::UiText* text = label.m_text;
    // The null test has to stay first, as the rest goes through `text`. TextsJson also counts on
    // it when it reads the label's text.
    if (!text || !text->Object()->ActiveInHierarchy() || text->color.a <= 0.0f) return false;
    // Climbs from the text's own object to the root. No product is computed: one factor of zero or
    // less is enough to hide the label, while two groups at 0.5 leave it visible.
    for (const SceneObject* o = text->Object(); o; o = o->Parent())
        if (const auto* g = o->GetComponent<Platform::UiAlphaGroup>(); g && g->alpha <= 0.0f) return false;
    return true;
}

// Every localised label on screen: its id and its text as drawn (after shaping).
Json TextsJson(const World& world) {
    Json texts = Json::array();
    for (const auto& root : world.Roots())
        for (const Quillon::Locale::LocaleText* label : root->GetComponentsInChildren<Quillon::Locale::LocaleText>(false)) {
            // Has to run before m_text is used below, because Visible turns down labels that have
            // none.
            if (!Visible(*label)) continue;
            Json t = Json::object();
            t["id"] = label->LocId();
            t["text"] = label->m_text->text;
            texts.push_back(std::move(t));
        }
    return texts;
}

// The well's cells: the covering brick's index (null when empty) and the centre.
Json WellJson(const SceneView& v) {
    // Every cell is written row by row, empty ones included, so cell (r, c) sits at position r *
    // kWellCols + c of the array.
    const Blocks::BricksWell& well = v.bricks->Game().Well();
    Json cells = Json::array();
    for (int r = 0; r < Blocks::kWellRows; ++r)
        for (int c = 0; c < Blocks::kWellCols; ++c) {
            Json e = Json::object();
            e["r"] = r;
            e["c"] = c;
            const int b = well.Cell(r, c);
            // Zero is a valid brick index and only a negative value means empty, so an empty cell
            // is written as null and not as 0.
            if (b >= 0) {
                e["brick"] = b;
            } else {
                e["brick"] = nullptr;
            }
            PutPoint(e, "x", "y", ToWindow(*v.world, v.WellCellCentre(r, c)));
            cells.push_back(std::move(e));
        }
    Json w = Json::object();
    w["rows"] = Blocks::kWellRows;
    w["cols"] = Blocks::kWellCols;
    w["cells"] = std::move(cells);
    return w;
}

// Every brick in the well, by pool index, with the cells it covers.
Json BricksJson(const SceneView& v) {
    const Blocks::BricksFallGame& game = v.bricks->Game();
    Json out = Json::array();
    for (int i = 0; i < Blocks::kBrickPoolSize; ++i) {
        const Blocks::BrickRecord& b = game.Brick(i);
        // Unused pool entries are passed over. With only entries 0 and 3 in the well, the array
        // has two elements whose "index" is 0 and 3, so the array position is not the pool index.
        if (!b.inGrid || b.form < 0) continue;
        Json e = Json::object();
        e["index"] = i;
        e["form"] = int(b.form);
        e["startX"] = int(b.startX);
        e["startY"] = int(b.startY);
        e["candidate"] = b.candidate;
        Json cells = Json::array();
        for (const Blocks::InGridData& m : b.Mapping()) {
            // An entry with a negative row or column names no cell of the well. It is skipped
            // before WellCellCentre is asked for it, so "cells" may hold fewer items than the
            // mapping.
            if (m.m_gridY < 0 || m.m_gridX < 0) continue;
            Json c = Json::object();
            c["r"] = int(m.m_gridY);
            c["c"] = int(m.m_gridX);
            // The row comes first: Y is passed as the row and X as the column, in line with "r"
            // and "c" above.
            PutPoint(c, "x", "y", ToWindow(*v.world, v.WellCellCentre(m.m_gridY, m.m_gridX)));
            cells.push_back(std::move(c));
        }
        e["cells"] = std::move(cells);
        out.push_back(std::move(e));
    }
    return out;
}

// The cross promotion as drawn: the banner and its shown icons (link, picture centre
// and extent in window pixels), the popup, and whether a download runs.
Json PromoJson(World& world, const CrossPromo::CrossPromoManager* promo) {
    // `promo` may be null. The tests below then give false for each flag and an empty icon list,
    // so the object keeps its full set of keys.
    Json j = Json::object();
    const CrossPromo::CrossPromoBanner* banner = promo ? promo->m_banner : nullptr;
    j["banner"] = banner && banner->Object()->ActiveInHierarchy();
    Json icons = Json::array();
    // Icons are listed only when the banner itself is showing; the flag just stored is read back
    // so that both answers agree.
    if (banner && j["banner"].get<bool>())
        for (const CrossPromo::BannerIcon* icon : banner->m_icons) {
            // An icon without a picture has no rect to measure, so it is left out along with empty
            // and switched-off entries.
            if (!icon || !icon->Object()->ActiveSelf() || !icon->m_image) continue;
            Vector2 corners[4];
            icon->m_image->Rect().WorldCorners(corners);
            // Builds the upright box around the four corners, starting from the first, so it also
            // holds for a rotated picture. Corners (10,20), (10,60), (90,60) and (90,20) give a
            // width of 80 and a height of 40.
            Vector2 lo = corners[0], hi = corners[0];
            for (const Vector2& c : corners) {
                lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
                hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
            }
            Json e = Json::object();
            e["url"] = icon->Url();
            PutPoint(e, "x", "y", ToWindow(world, ScreenCentre(icon->m_image->Rect())));
            e["w"] = Px(hi.x - lo.x);
            e["h"] = Px(hi.y - lo.y);
            icons.push_back(std::move(e));
        }
    j["icons"] = std::move(icons);
    j["popup"] = promo && promo->m_popup && promo->m_popup->Object()->ActiveInHierarchy();
    j["downloading"] = promo && promo->IsDownloading();
    return j;
}

}  // namespace

// ---- the dump ----

std::string DumpJson(World& world) {
    const SceneView v = SceneView::Of(world);
    Json j = Json::object();
    // A negative index means no scene is active, and the name is then not asked for.
    j["scene"] = world.ActiveSceneIndex() >= 0 ? world.ActiveSceneName() : std::string();
    // The number of the last frame run (frames count from 0).
    j["frame"] = static_cast<int64_t>(world.FrameCount()) - 1;
    // Two numbers in braces become a JSON array, here [width, height], rounded to whole pixels.
    j["window"] = {std::lround(world.ScreenSize().x), std::lround(world.ScreenSize().y)};
    const bool game = v.InBlockGame();
    if (v.controller) {
        j["score"] = v.controller->Score();
        Blocks::BlocksPersister* saved = v.controller->Persister();
        // A controller can be there without a persister. The best score is then null, which
        // differs from a stored best of 0.
        if (saved) {
            j["best"] = saved->HighScore();
        } else {
            j["best"] = nullptr;
        }
        j["gameOver"] = v.controller->IsGameOver();
        // The game as its moves on its deal (they replay to this game), and whether it was resumed.
        j["deal"] = v.controller->Deal().seed;
        // The encoded record is itself JSON text. Parsing it puts the moves into the dump as real
        // JSON instead of one quoted string; text that is not valid JSON would throw here.
        j["moves"] = Json::parse(Blocks::EncodeMoveRecord(v.controller->Moves()));
        j["resumed"] = v.controller->IsResumed();
    } else {
        // Without a controller, values that would be a guess are null, while the yes-or-no keys
        // are simply false.
        j["score"] = nullptr;
        j["best"] = nullptr;
        j["gameOver"] = false;
        j["deal"] = nullptr;
        j["moves"] = nullptr;
        j["resumed"] = false;
    }
    Json screens = Json::object();
    for (const Quillon::UI::CScreen* s : v.screens) {
        const std::string& id = s->ViewData().m_viewId;
        // Keyed by view id, so two screens with the same id share one entry.
        screens[id] = v.ScreenShown(id);
    }
    j["screens"] = std::move(screens);
    j["adShowing"] = v.AdShowing();
    if (game) {
        j["board"] = BoardJson(v);
        j["tray"] = TrayJson(v);
        // Cleared lines still breaking on screen.
        const Blocks::BlocksGridBreakAnimator* breaking = v.game->m_grid ? v.game->m_grid->m_breakAnimator : nullptr;
        j["breaking"] = breaking && !breaking->AnimatedGrid().empty();
    } else {
        // The tray is an empty array and not null, so a reader can loop over it without a test;
        // the bricks below follow the same pattern.
        j["board"] = nullptr;
        j["tray"] = Json::array();
        j["breaking"] = false;
    }
    if (v.InBricksGame()) {
        j["well"] = WellJson(v);
        j["bricks"] = BricksJson(v);
        j["warning"] = v.bricks->m_grid->WarningShown();
        j["inputBlocked"] = v.bricks->m_grid->InputBlocked();
    } else {
        j["well"] = nullptr;
        j["bricks"] = Json::array();
        j["warning"] = false;
        j["inputBlocked"] = false;
    }
    j["rotations"] = v.rotator ? v.rotator->Count() : 0;
    Json buttons = Json::array();
    for (SceneObject* b : Drive::Buttons(world)) {
        Json e = Json::object();
        e["name"] = b->Name();
        PutPoint(e, "x", "y", ToWindow(world, ScreenCentre(b->Rect())));
        buttons.push_back(std::move(e));
    }
    j["buttons"] = std::move(buttons);
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    // The engine may not exist, and it may not have the system asked for. Both cases end in a null
    // pointer here and in the lookups below, and each use tests for it.
    auto* locale = engine ? engine->GetSystem<Quillon::Locale::LocalizationManager>() : nullptr;
    if (locale) {
        j["lang"] = locale->Lang();
    } else {
        j["lang"] = nullptr;
    }
    j["texts"] = TextsJson(world);
    // The lobby's intro while it plays (a tap ends it), and the scene the cover is
    // taking the player to ("" when none): what a tap set off.
    const SceneObject* lobby = world.Find("LobbyControllers");
    const Fernwick::Blocks::BlocksIntro* intro = lobby ? lobby->GetComponent<Fernwick::Blocks::BlocksIntro>() : nullptr;
    // True only while an intro component exists and has not finished; outside the lobby the lookup
    // gives null and the answer is false.
    j["intro"] = intro != nullptr && !intro->IsDone();
    auto* transitions = engine ? engine->GetSystem<SceneTransition::SceneTransitionManager>() : nullptr;
    const bool moving = transitions && transitions->GetPhase() != SceneTransition::SceneTransitionManager::Phase::Idle;
    // The next scene is read only while a transition is under way, so a name is not reported when
    // the manager is idle.
    j["toScene"] = moving ? transitions->NextScene() : std::string();
    auto* rate = engine ? engine->GetSystem<RateGameSystem::RateGameManager>() : nullptr;
    j["ratePrompt"] = rate && rate->m_viewObj && rate->m_viewObj->ActiveInHierarchy();
    j["promo"] = PromoJson(world, engine ? engine->GetSystem<CrossPromo::CrossPromoManager>() : nullptr);
    // Written without indentation, so the dump is one line. The library throws on a string that is
    // not valid UTF-8, so names and texts collected above have to be UTF-8.
    return j.dump();
}

bool WriteDump(const std::string& path, World& world, std::string& error) {
    // Built before the file is opened: opening truncates, so if DumpJson throws, an earlier dump
    // at this path is still intact.
    const std::string text = DumpJson(world) + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the stream is tested, because buffered bytes may reach the disk only now. The
    // one test below therefore covers a failed open, write or close.
    out.close();
    if (!out) {
        error = "cannot write the state dump " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace AppState
