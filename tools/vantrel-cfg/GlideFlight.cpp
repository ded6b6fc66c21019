/*
 * Simulates one flight by calling GlidePhysicsStep over and over on a PlainGame and moving a body
 * by what that step leaves behind. Only position and vertical velocity carry over between steps;
 * the flight ends on landing, on a non-finite position or after flightMaxSteps.
 */
#include "tools/vantrel-cfg/GlideFlight.h"

#include "glide/GlidePhysics.h"
#include "glide/PlainGame.h"

#include <cmath>

Flight GlideFlight(const GlideSettings& settings)
{
    Flight flight;
    flight.settings = settings;
    FlightPoint at{0.0f, flightStartAltitude};
    float verticalVelocity = 0.0f;
    flight.points.push_back(at);

    std::size_t phase = 0;
    std::size_t stepsInPhase = 0;
    flight.phaseStarts.fill(phaseNotReached);
    flight.phaseStarts[0] = 0;
    for (std::size_t step = 0; step < flightMaxSteps; ++step)
    {
        // The last phase has no successor, so it runs until the flight ends.
        if (phase + 1 < flightPhases.size() && stepsInPhase == flightPhases[phase].steps)
        {
            ++phase;
            stepsInPhase = 0;
            // A phase starts at the last point recorded so far.
            flight.phaseStarts[phase] = flight.points.size() - 1;
        }
        ++stepsInPhase;

        PlainGame game;
        game.modeValue = flightPhases[phase].modeValue;
        PlainGame::Objects objects{{0.0f, 0.0f, verticalVelocity}, {flightStepMovement, 0.0f}};
        GlidePhysicsStep(game, settings, true, &objects, &objects);

        // The game's own method, as far as the picture needs it: it moves the
        // body by what it finds and lets gravity act on the velocity.
        const float altitude = at.altitude + game.velocitySeen.z * flightStepSeconds;
        const float distance = at.distance + game.movementSeen.x;
        verticalVelocity = game.velocitySeen.z + flightGravity * flightStepSeconds;
        // Checked before recording, so the points hold only finite numbers.
        if (!std::isfinite(altitude) || !std::isfinite(distance))
        {
            return flight;
        }
        if (altitude <= 0.0f)
        {
            // Where the step crosses the ground.
            const float part = at.altitude / (at.altitude - altitude);
            // Falling from 30 to -10 gives part 30 / 40 = 0.75, so the landing lies three quarters
            // along the step.
            flight.points.push_back({at.distance + part * (distance - at.distance), 0.0f});
            flight.landed = true;
            return flight;
        }
        at = {distance, altitude};
        flight.points.push_back(at);
    }
    return flight;
}
