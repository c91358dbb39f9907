// The light server: its packs at construction, push and pop both moving forward with their
// copies, the stack bound and the permanent error state, handing out and releasing lights,
// the ambient light's release, a new stack count, and the default server.
#include <gtest/gtest.h>

#include "kit2d/render/xol_light.h"
#include "kit2d/velk_light_server.h"

namespace {

// Compares the components in r, g, b, a order. The checks are EXPECT, so one wrong component does
// not hide the others, and `what` tells which of several colours failed.
void expectColor(const float* c, float r, float g, float b, float a, const char* what) {
  EXPECT_FLOAT_EQ(c[0], r) << what;
  EXPECT_FLOAT_EQ(c[1], g) << what;
  EXPECT_FLOAT_EQ(c[2], b) << what;
  EXPECT_FLOAT_EQ(c[3], a) << what;
}

TEST(LightServer, ConstructionGivesTwentyFreshPacks) {
  VelkLightServer server;
  EXPECT_EQ(server.stackCount, 20);
  EXPECT_EQ(server.GetCurrentStackNum(), 0);
  EXPECT_EQ(server.pCurrentPack, &server.pPackTable[0]);
  for (int32_t i = 0; i < server.stackCount; ++i) {
    const _VelkLightPack& p = server.pPackTable[i];
    ASSERT_NE(p.pAmbient, nullptr);
    EXPECT_EQ(p.pBack, nullptr);
    EXPECT_EQ(p.ambientUse, 0u);
    for (int32_t k = 0; k < 8; ++k) {
      ASSERT_NE(p.pLight[k], nullptr);
      EXPECT_EQ(p.idUse[k], 0u);
      EXPECT_EQ(p.permission[k], 1u);
      // The ambient light is an object of its own, not one of the pack's eight, so colouring one
      // cannot change the other.
      EXPECT_NE(p.pLight[k], p.pAmbient);
    }
  }
  EXPECT_EQ(server.GetLight(3), server.pPackTable[0].pLight[3]);
  EXPECT_EQ(server.GetLight(8), server.pPackTable[0].pAmbient) << "any k past 7 is the ambient light";
  EXPECT_EQ(server.GetLight(-1), server.pPackTable[0].pAmbient);
  EXPECT_TRUE(server.CheckAmbientID());
}

// Index trace: Push goes 0 to 1, Pop goes 1 to 2. Pop does not step back to pack 0; it takes the
// next pack and fills it from the one pBack names. State set before the Push must therefore show
// up in pack 2, and state set after it must be lost.
TEST(LightServer, PushThenPopLeavesIndexTwoWithTheLightsOfPackZero) {
  VelkLightServer server;
  VelkLightServer::_InitLightPack(server.pCurrentPack);
  XolLight* l0 = server.GetLight(0);
  EXPECT_EQ(l0->GetType(), 2u);
  l0->SetDirection(1.0f, 2.0f, 3.0f);
  l0->SetColor(0.1f, 0.2f, 0.3f, 0.4f);
  l0->SetSecondColor(0.5f, 0.6f, 0.7f, 0.8f);
  server.GetLight(8)->SetColor(0.25f, 0.5f, 0.75f, 1.0f);
  server.SetPermission(5, 0);
  // Marks light 0 in pack 0 before the Push, so the mark travels with both copies: pack 1 skips
  // light 0, and pack 2 still holds the mark after the Pop.
  EXPECT_EQ(server.PublishID(), 0);

  ASSERT_EQ(server.Push(), 1);
  EXPECT_EQ(server.GetCurrentStackNum(), 1);
  EXPECT_EQ(server.pCurrentPack->pBack, &server.pPackTable[0]);
  // The pushed level changes its own copy only.
  server.GetLight(0)->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
  server.SetPermission(1, 0);
  EXPECT_EQ(server.PublishID(), 2) << "0 is in use (copied), 1 is not permitted here";
  expectColor(server.pPackTable[0].pLight[0]->GetColor(), 0.1f, 0.2f, 0.3f, 0.4f, "pack 0 untouched");

  ASSERT_EQ(server.Pop(), 1);
  EXPECT_EQ(server.GetCurrentStackNum(), 2);
  const _VelkLightPack& p2 = server.pPackTable[2];
  EXPECT_EQ(server.pCurrentPack, &p2);
  // pBack is copied along with the rest. Pack 0 had none, so pack 2 counts as a bottom level too,
  // which is why the next Pop returns 0 although the index is 2.
  EXPECT_EQ(p2.pBack, nullptr) << "pack 0's back link";
  expectColor(p2.pLight[0]->GetColor(), 0.1f, 0.2f, 0.3f, 0.4f, "colour of pack 0");
  expectColor(p2.pLight[0]->GetSecondColor(), 0.5f, 0.6f, 0.7f, 0.8f, "second colour of pack 0");
  EXPECT_FLOAT_EQ(p2.pLight[0]->GetDirection().y, 2.0f);
  EXPECT_EQ(p2.pLight[0]->GetType(), 2u);
  expectColor(p2.pAmbient->GetColor(), 0.25f, 0.5f, 0.75f, 1.0f, "ambient of pack 0");
  EXPECT_EQ(p2.pAmbient->GetType(), 0u);
  EXPECT_EQ(p2.idUse[0], 1u);
  EXPECT_EQ(p2.idUse[2], 0u) << "the mark of pack 1 is gone";
  EXPECT_EQ(p2.permission[1], 1u);
  // Permission 5 was withdrawn before the Push and so comes back; permission 1 was withdrawn in
  // pack 1 only and does not.
  EXPECT_EQ(p2.permission[5], 0u);
  // A pop past the bottom level has nothing to return to.
  EXPECT_EQ(server.Pop(), 0);
  EXPECT_EQ(server.GetCurrentStackNum(), 2);
  // A new frame starts again at pack 0, which makes the packs used up by earlier moves available
  // again.
  server.ServerExec();
  EXPECT_EQ(server.GetCurrentStackNum(), 0);
  EXPECT_EQ(server.pCurrentPack, &server.pPackTable[0]);
  EXPECT_EQ(server.Pop(), 0) << "at index 0";
  EXPECT_EQ(server.GetCurrentStackNum(), 0);
}

// The bound is on moves in a frame, not on nesting depth. Push and Pop alternate here, so the
// depth never exceeds 1, yet each move takes a pack: 19 moves lead from index 0 to 19, and a
// twentieth would need index 20 of 20 packs.
TEST(LightServer, TheTwentiethMoveOfAFrameEndsTheServerForGood) {
  VelkLightServer server;
  for (int i = 0; i < 19; ++i) {
    ASSERT_EQ(i % 2 == 0 ? server.Push() : server.Pop(), 1) << i;
  }
  EXPECT_EQ(server.GetCurrentStackNum(), 19);
  EXPECT_EQ(server.Push(), 0);
  EXPECT_NE(server._flags & kVelkFlagError, 0u);
  // In the error state the getters answer with null, -1 or false, so callers have to handle these
  // results even for light numbers that are normally valid.
  EXPECT_EQ(server.GetLight(0), nullptr);
  EXPECT_EQ(server.PublishID(), -1);
  EXPECT_FALSE(server.CheckAmbientID());
  EXPECT_EQ(server.GetCurrentStackNum(), 0);
  server.ServerExec();
  EXPECT_EQ(server.Push(), 0) << "the error state stays after a new frame";
  EXPECT_EQ(server.Pop(), 0);
  // Init does not lift the error either; the ambient light stays unavailable.
  server.Init();
  EXPECT_EQ(server.GetLight(8), nullptr);
}

// PublishID gives the lowest light that is both permitted and unmarked. With 0 and 2 forbidden the
// order is 1, 3, 4, 5, 6, 7, then -1.
TEST(LightServer, PublishSkipsForbiddenLightsAndReleaseGivesThemBack) {
  VelkLightServer server;
  server.SetPermission(0, 0);
  server.SetPermission(2, 0);
  EXPECT_EQ(server.PublishID(), 1);
  EXPECT_EQ(server.PublishID(), 3);
  for (int32_t k = 4; k < 8; ++k) EXPECT_EQ(server.PublishID(), k);
  EXPECT_EQ(server.PublishID(), -1);
  server.Release(3, server.GetCurrentStackNum());
  EXPECT_EQ(server.PublishID(), 3);
  // Level 5 exists but is not the current one, so light 3 keeps its mark in pack 0 and nothing is
  // free.
  server.Release(3, 5);  // another level's mark
  EXPECT_EQ(server.PublishID(), -1);
  server.Release(3, 20);  // no such level
  server.Release(3, -1);
  EXPECT_EQ(server.PublishID(), -1);

  // The ambient light: released to black, mark cleared.
  server.pCurrentPack->ambientUse = 1;
  EXPECT_FALSE(server.CheckAmbientID());
  // Number 8 stands for the ambient light here as in GetLight. CheckAmbientID is true while the
  // ambient light is not in use.
  server.Release(8, 0);
  EXPECT_TRUE(server.CheckAmbientID());
  expectColor(server.GetLight(8)->GetColor(), 0.0f, 0.0f, 0.0f, 1.0f, "released ambient");
}

TEST(LightServer, InitAndStackCountMakeNewPacks) {
  VelkLightServer server;
  ASSERT_EQ(server.Push(), 1);
  server.SetPermission(0, 0);
  // The new packs replace the pushed state: the index returns to 0 and light 0 is permitted again.
  server.SetStackCount(3);
  EXPECT_EQ(server.stackCount, 3);
  EXPECT_EQ(server.GetCurrentStackNum(), 0);
  EXPECT_EQ(server.pCurrentPack->permission[0], 1u);
  EXPECT_EQ(server.Push(), 1);
  EXPECT_EQ(server.Pop(), 1);
  EXPECT_EQ(server.Push(), 0) << "three packs: the third move of the frame fails";
  VelkLightServer fresh;
  fresh.pCurrentPack->idUse[4] = 1;
  fresh.Init();
  EXPECT_EQ(fresh.pCurrentPack->idUse[4], 0u);
  EXPECT_NE(fresh.GetLight(4), nullptr);
  // A count of 0 is raised to 1, so a current pack still exists, but there is no second one and
  // the first Push fails.
  fresh.SetStackCount(0);
  EXPECT_EQ(fresh.stackCount, 1);
  EXPECT_EQ(fresh.Push(), 0);
}

// A second registration returns 0 and leaves the first server in place; it has to be erased before
// another can take over.
TEST(LightServer, TheFirstDefaultServerStays) {
  VelkLightServer a;
  VelkLightServer b;
  EXPECT_EQ(_velkGetDefaultLightServer(), nullptr);
  EXPECT_EQ(VelkSetDefaultLightServer(&a), 1);
  EXPECT_EQ(VelkSetDefaultLightServer(&b), 0);
  EXPECT_EQ(_velkGetDefaultLightServer(), &a);
  VelkEraseDefaultLightServer();
  EXPECT_EQ(_velkGetDefaultLightServer(), nullptr);
  EXPECT_EQ(VelkSetDefaultLightServer(&b), 1);
  EXPECT_EQ(_velkGetDefaultLightServer(), &b);
  // The default is a pointer to a local of this test, so it must be erased before `b` goes out of
  // scope. A leftover would also break the null check at the start if the test is repeated.
  VelkEraseDefaultLightServer();
}

}  // namespace
