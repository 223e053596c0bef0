/*
 * Checks how local position, rotation and scale combine along a chain of parents, and how the
 * child lists change when objects move or die. The tests set values on one link of a hierarchy and
 * read world values on another, mostly without running a frame, so a change has to be visible to
 * the very next read. Poses are compared through Near with a small tolerance, except where two
 * routes to the same pose must agree to the last bit. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Wide enough for float rounding through a few rotations at the coordinates used here, which stay
// around 10 or below.
constexpr float EPS = 1e-4f;

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b) {
    // Each component must differ by less than EPS on its own; the distance between the points is
    // not what is measured.
    if (glm::all(glm::epsilonEqual(a, b, EPS)))
        return ::testing::AssertionSuccess();
    // Returning a result instead of a bool lets EXPECT_TRUE print both vectors when they differ.
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs ("
                                         << b.x << "," << b.y << "," << b.z << ")";
}

class TransformTest : public ::testing::Test {
  protected:
    Engine engine;
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    auto* p = GameObject::Create("p")->transform();
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalRotation(Rotation::Euler(0, 0, 90));
    p->SetLocalScale({2, 2, 2});
    auto* c = GameObject::Create("c", p)->transform();
    c->SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1,0,0) becomes (2,0,0), turns to
    // (0,2,0) and moves to (10,2,0).
    EXPECT_TRUE(Near(c->position(), {10, 2, 0}));
    EXPECT_TRUE(Near(c->up(), {-1, 0, 0}));
    EXPECT_TRUE(Near(c->lossyScale(), {2, 2, 2}));
    // The world position given is the parent's own, so the local one has to come out as zero.
    c->SetPosition({10, 0, 0});
    EXPECT_TRUE(Near(c->localPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(p->InverseTransformPoint(p->TransformPoint({3, 4, 5})), {3, 4, 5}));
}

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAboveAndOfTheirOwn) {
    // Each step reads the grandchild's world values first, so that they are kept, then changes
    // one link of the chain: what is read next must be the new pose.
    auto* g = GameObject::Create("g")->transform();
    auto* p = GameObject::Create("p", g)->transform();
    auto* c = GameObject::Create("c", p)->transform();
    c->SetLocalPosition({1, 0, 0});
    // Position, axis and scale are read together, so a stale copy of any of the three shows up.
    const auto read = [c] { return std::tuple{c->position(), c->right(), c->lossyScale()}; };
    // Besides checking, each call leaves freshly read values behind for the next change to
    // outdate, so the sequence of calls matters.
    const auto expect = [&](glm::vec3 position, glm::vec3 right, glm::vec3 scale) {
        const auto [pos, axis, lossy] = read();
        EXPECT_TRUE(Near(pos, position));
        EXPECT_TRUE(Near(axis, right));
        EXPECT_TRUE(Near(lossy, scale));
    };
    expect({1, 0, 0}, {1, 0, 0}, {1, 1, 1});
    g->SetLocalPosition({10, 0, 0});
    expect({11, 0, 0}, {1, 0, 0}, {1, 1, 1});
    // A change in the middle link: the child's offset (1,0,0) turns to (0,1,0) and is added to the
    // grandparent's 10.
    p->SetLocalRotation(Rotation::Euler(0, 0, 90));
    expect({10, 1, 0}, {0, 1, 0}, {1, 1, 1});
    // Scaling the top doubles the turned offset, from (0,1,0) to (0,2,0), while the axis keeps
    // unit length.
    g->SetLocalScale({2, 2, 2});
    expect({10, 2, 0}, {0, 1, 0}, {2, 2, 2});
    c->SetLocalPosition({0, 0, 0});
    expect({10, 0, 0}, {0, 1, 0}, {2, 2, 2});
    auto* other = GameObject::Create("other")->transform();
    // Local values are kept, so the child takes on the plain pose of its new parent and loses the
    // turn and scale of the old chain.
    c->SetParent(other, false);
    expect({0, 0, 0}, {1, 0, 0}, {1, 1, 1});
    other->SetLocalPosition({0, 5, 0});
    expect({0, 5, 0}, {1, 0, 0}, {1, 1, 1});
    // World values are kept this time, although the new parent is turned by 90 degrees and scaled
    // by 2.
    c->SetParent(p, true);
    expect({0, 5, 0}, {1, 0, 0}, {1, 1, 1});
    // The child is carried along by the 10 units the top moves back, from x = 0 to x = -10.
    g->SetLocalPosition({0, 0, 0});
    expect({-10, 5, 0}, {1, 0, 0}, {1, 1, 1});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    auto* p = GameObject::Create("p")->transform();
    p->SetPosition({5, 5, 0});
    p->SetRotation(Rotation::Euler(0, 0, 45));
    // Uneven on purpose: the kept world scale must come out as 1 on all axes even though the child
    // is turned relative to this parent.
    p->SetLocalScale({2, 1, 1});
    for (bool stays : {true, false}) {
        auto* c = GameObject::Create("c")->transform();
        // Still without a parent, so these world values are its local values as well.
        c->SetPosition({1, 2, 3});
        c->SetRotation(Rotation::Euler(0, 0, 10));
        c->SetParent(p, stays);
        if (stays) {
            EXPECT_TRUE(Near(c->position(), {1, 2, 3}));
            EXPECT_TRUE(Near(c->eulerAngles(), {0, 0, 10}));
            EXPECT_TRUE(Near(c->lossyScale(), {1, 1, 1}));
        } else {
            EXPECT_TRUE(Near(c->localPosition(), {1, 2, 3}));
            // The local turn of 10 degrees now adds to the parent's 45.
            EXPECT_TRUE(Near(c->eulerAngles(), {0, 0, 55}));
        }
    }
}

TEST_F(TransformTest, MoveAndPlaceInOneStepMatchesTheThreeSteps) {
    // Scaled and turned parents on both sides, an inactive object (as pooled ones wait) and an
    // active one, a move to the root and a refused move into its own child.
    auto* from = GameObject::Create("from")->transform();
    from->SetLocalPosition({1.5f, -2.0f, 0.25f});
    from->SetLocalRotation(Rotation::Euler(10, 20, 33));
    from->SetLocalScale({0.5f, 3.0f, 1.25f});
    auto* to = GameObject::Create("to")->transform();
    to->SetLocalPosition({-7.0f, 4.0f, 1.0f});
    to->SetLocalRotation(Rotation::Euler(0, 0, -71));
    // The zero makes the inverse of this scale undefined on y. Both routes must treat it alike and
    // without producing NaN, since NaN never compares equal to itself.
    to->SetLocalScale({2.0f, 0.0f, 1.5f});
    struct Case {
        Transform* parent;
        bool active;
        bool ownChild;
    };
    for (Case c : {Case{to, false, false}, Case{to, true, false}, Case{nullptr, false, false},
                   Case{nullptr, true, false}, Case{nullptr, true, true}}) {
        Transform* made[2];
        // Two identical balls: the first takes the three separate calls, the second the combined
        // one.
        for (Transform*& t : made) {
            GameObject* g = GameObject::Create("ball", from);
            g->transform()->SetLocalPosition({0.3f, 0.7f, -0.1f});
            g->transform()->SetLocalScale({1.1f, 0.9f, 1.0f});
            g->SetActive(c.active);
            t = g->transform();
        }
        const glm::vec3 at{3.25f, -1.5f, 0.1f};
        const glm::quat turn = Rotation::AngleAxis(123.0f, {0, 0, 1});
        Transform* parents[2] = {c.parent, c.parent};
        // Each ball gets a child of its own to be moved under, because the refusal depends on the
        // target being its descendant.
        if (c.ownChild)
            for (int k = 0; k < 2; ++k)
                parents[k] = GameObject::Create("child", made[k])->transform();
        made[0]->SetParent(parents[0], true);
        // The world pose is set after the parent; in the other order it would be worked out
        // against the old parent. In the refused case it still applies, under the parent the ball
        // already had.
        made[0]->SetPosition(at);
        made[0]->SetRotation(turn);
        made[1]->SetParentAndPose(parents[1], at, turn);
        // Exactly the same numbers, not nearly.
        EXPECT_EQ(made[0]->parent() == parents[0], made[1]->parent() == parents[1]);
        EXPECT_EQ(made[0]->localPosition(), made[1]->localPosition());
        EXPECT_EQ(made[0]->localRotation(), made[1]->localRotation());
        EXPECT_EQ(made[0]->localScale(), made[1]->localScale());
        // Activity depends on the ancestors as well as on the object's own switch, so it is
        // compared after the move.
        EXPECT_EQ(made[0]->gameObject()->activeInHierarchy(),
                  made[1]->gameObject()->activeInHierarchy());
    }
}

TEST_F(TransformTest, LookRotationAndEulerConventions) {
    struct Case {
        glm::vec3 forward, up;
    };
    for (Case c : {Case{{0, 0, 1}, {0, 1, 0}}, Case{{1, 0, 0}, {0, 1, 0}},
                   Case{{0, 1, 0}, {0, 0, -1}}, Case{{1, 1, 0}, {0, 0, 1}}}) {
        glm::quat q = Rotation::LookRotation(c.forward, c.up);
        // The rotation turns the z axis onto the wanted direction, which need not have unit
        // length: (1,1,0) is normalised before the comparison.
        EXPECT_TRUE(Near(q * glm::vec3{0, 0, 1}, glm::normalize(c.forward)));
        // Asks only that the resulting up does not point away from the hint, with EPS for rounding
        // around zero.
        EXPECT_GT(glm::dot(q * glm::vec3{0, 1, 0}, c.up), -EPS);
    }
    // Euler angles apply z, then x, then y; a quarter turn about z takes right to up.
    EXPECT_TRUE(Near(Rotation::Euler(0, 0, 90) * glm::vec3{1, 0, 0}, {0, 1, 0}));
    // Three different non-zero angles, so mixing up the order of the axes or their places in the
    // result would show.
    EXPECT_TRUE(Near(Rotation::ToEuler(Rotation::Euler(30, 40, 50)), {30, 40, 50}));
    EXPECT_TRUE(Near(Rotation::AngleAxis(90, {0, 1, 0}) * glm::vec3{0, 0, 1}, {1, 0, 0}));
}

TEST_F(TransformTest, FindSiblingsAndReparentingIntoOwnChildIsRefused) {
    auto* root = GameObject::Create("root")->transform();
    auto* a = GameObject::Create("a", root)->transform();
    auto* b = GameObject::Create("b", a)->transform();
    GameObject::Create("c", root);
    EXPECT_EQ(root->Find("a/b"), b);
    EXPECT_EQ(root->Find("a/x"), nullptr);
    // The children were a, c and become c, a, which puts a at index 1.
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(1), a);
    // b lies below a, so accepting this would close a loop and cut both off from root; the call
    // leaves the parent as it was.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), root);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderWhenSiblingsLeaveFromAnywhere) {
    auto* root = GameObject::Create("root")->transform();
    auto* elsewhere = GameObject::Create("elsewhere")->transform();
    std::vector<Transform*> kids;
    for (int i = 0; i < 6; ++i)
        kids.push_back(GameObject::Create(std::to_string(i), root)->transform());
    kids[1]->SetParent(elsewhere);  // from the middle
    kids[5]->SetParent(elsewhere);  // from the end
    // Immediate destruction takes the child out of the list before the next line, and kids[3] must
    // not be used from here on.
    DestroyImmediate(kids[3]->gameObject());
    EXPECT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->children(), (std::vector<Transform*>{kids[0], kids[2], kids[4]}));
    // Indices close up behind the ones that left: 4 was at index 4 and is now at 2.
    EXPECT_EQ(kids[4]->GetSiblingIndex(), 2);
    auto* late = GameObject::Create("late", root)->transform();
    // Taking the first child shifts all the others: 2, 4, late move down to indices 0, 1 and 2.
    kids[0]->SetParent(elsewhere);
    EXPECT_EQ(root->GetChild(0), kids[2]);
    EXPECT_EQ(late->GetSiblingIndex(), 2);
    kids[2]->SetAsLastSibling();
    EXPECT_EQ(root->children(), (std::vector<Transform*>{kids[4], late, kids[2]}));
    // Lookup by name still works after the moves within the list.
    EXPECT_EQ(root->Find("2"), kids[2]);
    // New children go to the end, so this list shows the order in which they arrived, not their
    // numbers.
    EXPECT_EQ(elsewhere->children(), (std::vector<Transform*>{kids[1], kids[5], kids[0]}));
}

}  // namespace
}  // namespace platform
