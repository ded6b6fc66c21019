#include "checker/glide/GlideFlight.h"

#include "gameworld/GameWorld.h"
#include "glide/GlidePhysics.h"
#include "glide/PlainGame.h"

#include <cmath>

namespace
{

// In the last phase nothing changes from one step to the next but the
// velocity, and the glide step and gravity make each step's velocity from the
// one before alone. Once that has settled, every second goes as the second
// before it: a body that climbed through each of the last two seconds climbs
// for ever.
FlightEnd EndInTheAir(const Flight& flight)
{
    constexpr auto second = static_cast<std::size_t>(1.0f / gameStepSeconds + 0.5f);
    const std::size_t last = flight.points.size() - 1;
    const bool lastPhase = flight.phaseStarts.back() != phaseNotReached &&
                           flight.phaseStarts.back() + 2 * second <= last;
    const bool climbing =
        lastPhase && flight.points[last].altitude > flight.points[last - second].altitude &&
        flight.points[last - second].altitude > flight.points[last - 2 * second].altitude;
    return climbing ? FlightEnd::NeverLands : FlightEnd::StillInAir;
}

} // namespace

Flight SimulateFlight(const GlideSettings& settings)
{
    Flight flight;
    flight.settings = settings;
    FlightPoint at{0.0f, flightStartAltitude};
    float verticalVelocity = 0.0f;
    flight.points.push_back(at);

    std::size_t phase = 0;
    std::size_t nextPhaseStart = flightPhases[0].steps;
    flight.phaseStarts.fill(phaseNotReached);
    flight.phaseStarts[0] = 0;
    for (std::size_t step = 0; step < flightMaxSteps; ++step)
    {
        if (step == nextPhaseStart && phase + 1 < flightPhases.size())
        {
            flight.phaseStarts[++phase] = step;
            nextPhaseStart += flightPhases[phase].steps;
        }

        const PlainGame::Objects seen =
            PlainGlideStep(settings, flightPhases[phase].modeValue, {0.0f, 0.0f, verticalVelocity},
                           {flightStepMovement, 0.0f});

        // The game's own method, as far as the picture needs it: it moves the
        // body by what it finds and lets gravity act on the velocity.
        const float altitude = at.altitude + seen.velocity.z * gameStepSeconds;
        const float distance = at.distance + seen.movement.x;
        verticalVelocity = seen.velocity.z + gameGravity * gameStepSeconds;
        if (!std::isfinite(altitude) || !std::isfinite(distance))
        {
            // An endless speed downwards puts it on the ground at once.
            if (altitude == -INFINITY && std::isfinite(distance))
            {
                flight.points.push_back({distance, 0.0f});
            }
            flight.end = FlightEnd::Broke;
            return flight;
        }
        if (altitude <= 0.0f)
        {
            // Where the step crosses the ground.
            const float part = at.altitude / (at.altitude - altitude);
            flight.points.push_back({at.distance + part * (distance - at.distance), 0.0f});
            flight.end = FlightEnd::Landed;
            return flight;
        }
        at = {distance, altitude};
        flight.points.push_back(at);
    }
    flight.end = EndInTheAir(flight);
    return flight;
}
