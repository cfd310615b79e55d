// A follow camera rig on a bare physics world: the player "Dog" (tagged "Player") at the
// origin with three follow points, and the rig Rig -> Pivot -> Holder -> "Main Camera" with the
// holder 6 m behind the pivot. Tests set the rig's fields in `setup` (before it wakes) and add
// walls in `extra`; frames are 1/60 s unless asked otherwise.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/camera/CameraManager.h"

namespace camera_test {

class CameraRigTest : public ::testing::Test {
protected:
    bt::Engine engine;
    bt::PhysicsWorld& physics = engine.add_service<bt::PhysicsWorld>();
    bt::GameObject* dog = nullptr;
    bt::GameObject* pivot = nullptr;
    bt::GameObject* holder = nullptr;
    bt::Camera* camera = nullptr;
    CameraManager* rig = nullptr;

    bool with_camera = true;                          // false: no camera tagged "MainCamera"
    std::function<void(CameraManager&)> setup;         // fields, before the rig wakes
    std::function<void(bt::Scene&)> extra;             // walls and probes

    void SetUp() override {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
    }
    void TearDown() override { bt::Log::set_echo(true); }

    // Builds the scene anew each time it is called.
    void load() {
        if (!engine.has_scene(0)) register_scene();
        engine.load_scene_now(0);
    }

    void register_scene() {
        engine.register_scene(0, "CameraRig", [this](bt::Scene& s) {
            dog = &s.create_object("Dog");
            dog->set_tag("Player");
            bt::GameObject& main_point = dog->create_child("Main");
            bt::GameObject& left_point = dog->create_child("Left");
            left_point.transform().set_local_position({-1.2f, 0, 0});
            bt::GameObject& right_point = dog->create_child("Right");
            right_point.transform().set_local_position({1.2f, 0, 0});

            bt::GameObject& root = s.create_object("Rig");
            pivot = &root.create_child("Pivot");
            holder = &pivot->create_child("Holder");
            holder->transform().set_local_position({0, 0, -6});
            if (with_camera) {
                bt::GameObject& eye = holder->create_child("Main Camera");
                eye.set_tag(bt::Camera::kMainCameraTag);
                camera = &eye.add_component<bt::Camera>();
            }
            rig = &root.add_component<CameraManager>();
            rig->target = bt::Ref<bt::GameObject>(dog);
            rig->main_Target = bt::Ref<bt::GameObject>(&main_point);
            rig->left_Target = bt::Ref<bt::GameObject>(&left_point);
            rig->right_Target = bt::Ref<bt::GameObject>(&right_point);
            rig->ignoreLayers = bt::PhysicsWorld::kAllLayers;
            rig->isSmoothFollow = false;
            rig->holdCamera = true;
            if (setup) setup(*rig);
            if (extra) extra(s);
        });
    }

    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    float camera_z() const { return holder->transform().local_position().z; }

    static bt::GameObject& wall(bt::Scene& s, const glm::vec3& at, const glm::vec3& size, int layer = 0) {
        bt::GameObject& o = s.create_object("Wall");
        o.transform().set_position(at);
        o.set_layer(layer);
        o.add_component<bt::BoxCollider>().size = size;
        return o;
    }
    static CameraState state(const char* id, float z, float fov = 60, glm::vec3 pivot_at = glm::vec3(0.0f)) {
        CameraState st;
        st.id = id;
        st.minAngle = -5;
        st.maxAngle = 60;
        st.cameraZ = z;
        st.cameraFov = fov;
        st.pivotPosition = pivot_at;
        return st;
    }
};

}  // namespace camera_test
