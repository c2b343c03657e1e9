// The read-back reference of the shot hit test (see ReadBackHitTest.h).
#include "ReadBackHitTest.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"

using namespace engine;

namespace fighttest {

// Finds shot hits by drawing. resolve walks the candidate sprites and asks
// isCollisionBetweenSprites about each pair, which redraws the shared canvas_ and reads it back
// into pixels_ once the boxes overlap. Both buffers are reused from pair to pair, so one instance
// handles one check at a time. The board is kept as a plain pointer and must outlive this object.
ReadBackHitTest::ReadBackHitTest(Node* board, Size canvasPoints) : board_(board) {
    canvas_ = RenderTexture::create(int(canvasPoints.width), int(canvasPoints.height));
}

bool ReadBackHitTest::isCollisionBetweenSprites(Sprite* a, Sprite* b) {
    Rect ra = a->getBoundingBox(), rb = b->getBoundingBox();
    if (!(ra.minX() <= rb.maxX() && ra.maxX() >= rb.minX() && ra.minY() <= rb.maxY() &&
          ra.maxY() >= rb.minY()))
        return false;
    float csf = Director::getInstance()->getContentScaleFactor();
    float ox = std::max(ra.minX(), rb.minX()), oy = std::max(ra.minY(), rb.minY());
    float w = std::min(ra.maxX(), rb.maxX()) - ox, h = std::min(ra.maxY(), rb.maxY()) - oy;
    // Values are cut to whole points before scaling, so the area read can be smaller than the true
    // overlap. At scale 2, an overlap starting at x 10.6 and 3.9 wide is read from pixel 20 with a
    // width of 6.
    Rect rect(float(int(float(int(ox)) * csf)), float(int(float(int(oy)) * csf)),
              float(int(float(int(w)) * csf)), float(int(float(int(h)) * csf)));

    bool aVisible = a->isVisible(), bVisible = b->isVisible();
    std::vector<Node*> hidden;
    Renderer* renderer = Renderer::getInstance();
    canvas_->beginWithClear(0, 0, 0, 0);
    a->setVisible(true);
    for (Node* child : board_->getChildren())
        if (child != a && child->isVisible()) {
            child->setVisible(false);
            hidden.push_back(child);
        }
    renderer->setColorMask(false, false, false, true);
    canvas_->visit(board_);
    b->setVisible(true);
    renderer->setColorMask(false, true, false, false);
    canvas_->visit(b);
    renderer->setColorMask(true, true, true, true);
    // Boxes that merely touch pass the check at the top but have zero width or height here, so
    // they count as a miss without a read.
    bool ok = rect.size.width > 0 && rect.size.height > 0 && canvas_->readPixels(rect, pixels_);
    canvas_->end();
    for (Node* n : hidden) n->setVisible(true);
    a->setVisible(aVisible);
    b->setVisible(bVisible);
    if (!ok) return false;
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4)
        if (pixels_[i + 1] != 0 && pixels_[i + 3] != 0) return true;
    return false;
}

ShotResult ReadBackHitTest::resolve(Sprite* shot, const std::vector<Sprite*>& bodies,
                                    const std::vector<Sprite*>& items, ShotMode mode) {
    ShotResult result;
    if (mode == ShotMode::Spread) {
        for (int i = 0; i < int(bodies.size()); ++i)
            if (isCollisionBetweenSprites(bodies[std::size_t(i)], shot)) result.hits.push_back(i);
        return result;
    }
    int target = -1;
    for (int i = 0; i < int(bodies.size()); ++i) {
        Sprite* body = bodies[std::size_t(i)];
        // A body behind the current target cannot replace it, so its drawing is skipped.
        if (target >= 0 && !ShotHitTest::isDrawnAfter(*body, *bodies[std::size_t(target)])) continue;
        if (isCollisionBetweenSprites(body, shot)) target = i;
    }
    if (target < 0) return result;
    for (int k = 0; k < int(items.size()); ++k) {
        Sprite* item = items[std::size_t(k)];
        // blockedBy takes the first match in list order, which need not be the front-most item;
        // hits stays empty.
        if (ShotHitTest::isDrawnAfter(*item, *bodies[std::size_t(target)]) &&
            isCollisionBetweenSprites(item, shot)) {
            result.blockedBy = k;
            return result;
        }
    }
    result.hits.push_back(target);
    return result;
}

}  // namespace fighttest
