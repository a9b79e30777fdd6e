// Driving figures of the standard police car and the cost of a physics step
// with many cars.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/kits/vehicle/vehicle_builder.h"
#include "engine/kits/vehicle/vehicle_controller.h"
#include "engine/kits/vehicle/vehicle_test_drive.h"
#include "engine/physics/physics_world.h"
#include "game/scenes/vehicle_templates.h"
#include "game/vehicles/vehicle_standard_input.h"
#include "game/vehicles/vehicle_visual_effects.h"

using namespace ronda;

// The standard police car ("Car/Patroli Sedan") on flat ground: 0–100 km/h
// time, top speed and the stop from 100 km/h, in simulated time and metres.
static void BM_Vehicle_TestDrive(benchmark::State& state) {
  TestDriveResult r;
  for (auto _ : state) {
    World world;
    world.MakeCurrent();
    CreateFlatGround(world);
    GameObject* car = BuildVehicle(world, kStandardPoliceCar, {0, 0.05f, 0});
    // The test writes the pedals itself; the driver's input component would
    // hold an empty car on its handbrake.
    car->GetComponent<VehicleStandardInput>()->SetEnabled(false);
    car->GetComponent<VehicleVisualEffects>()->vehicleOccupied = true;
    r = RunTestDrive(world, *car->GetComponent<VehicleController>());
    benchmark::DoNotOptimize(r);
  }
  state.counters["accel_0_100_s"] = r.accel0to100;
  state.counters["top_speed_kmh"] = r.topSpeedKmh;
  state.counters["brake_100_0_m"] = r.brake100to0m;
}
BENCHMARK(BM_Vehicle_TestDrive)->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame at the physics rate (one physics step, the controllers' fixed
// update and the wheel poses) with 50 kit cars driving in circles.
static void BM_Vehicle_50CarsStep(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  CreateFlatGround(world);
  std::vector<VehicleController*> cars;
  for (int i = 0; i < 50; ++i) {
    Vector3 at(float(i % 10) * 40.0f, 0.05f, float(i / 10) * 40.0f);
    auto* c = BuildKitCar(world, CarBody{}, "Car", at)->GetComponent<VehicleController>();
    c->throttleInput = 0.6f;
    c->steerInput = (i % 2) ? 0.5f : -0.5f;
    cars.push_back(c);
  }
  for (int i = 0; i < 100; ++i) world.Step(0.02f);  // moving, springs settled
  for (auto _ : state) world.Step(0.02f);
  float mean = 0;
  for (auto* c : cars) mean += std::fabs(c->speedKmh());
  state.counters["mean_speed_kmh"] = mean / float(cars.size());
}
BENCHMARK(BM_Vehicle_50CarsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
