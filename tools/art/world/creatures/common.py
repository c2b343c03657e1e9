"""Pieces the creature modules share: the creature catalogue, frame lists, blood on the ground, hand-built
limbs, and the walk and death frames of the figures built from a Look."""
import os
import sys

from hsart import draw as D
from hsart import style

from .. import parts
from ..body import solve
from ..humanoid import build
from ..rig import angle_of, fk, two_bone

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "catalogue"))
import creature_catalogue  # noqa: E402

# Picture names, frame counts and steps come from the game's creature catalogue; the modules draw them.
CATALOGUE = creature_catalogue.load()


def kind(name):
    return CATALOGUE.by_name(name)


def strip(names, draw, w, h, stages=None):
    """Frames of w x h for the picture names in order, picture i drawn by draw(i).

    stages: the number of poses the drawing is staged for. Picture j of n is then drawn as pose
    round(j * (stages - 1) / (n - 1)), so every picture the catalogue asks for exists even when its count
    differs from the staging (poses repeat or are left out).
    """
    n = len(names)

    def pose(j):
        if not stages or n == stages:
            return j
        return round(j * (stages - 1) / (n - 1)) if n > 1 else 0

    return [(name, draw(pose(j)), w, h) for j, name in enumerate(names)]


def blood_pool(ctx, x, y, rx, ry, fresh=None):
    """A dark pool of blood on the ground; fresh = (x, y, rx, ry) of a brighter patch on top of it."""
    D.ellipse(ctx, x, y, rx, ry)
    style.fill(ctx, "blood_dark")
    if fresh:
        D.ellipse(ctx, *fresh)
        style.fill(ctx, "blood")


def clawed_arm(fig, shoulder, a1, a2, lengths, radii, hand, col, z, dz=0.01):
    """An arm posed by joint angles: upper arm, forearm and a clawed hand of `hand` size.

    lengths = (upper, fore); radii = the thickness at the shoulder, the elbow and the wrist. Each part lies
    dz above the one before it (a negative dz tucks the hand behind the arm).
    """
    el = fk(shoulder, a1, lengths[0])
    ha = fk(el, a2, lengths[1])
    fig.limb(shoulder, el, radii[0], radii[1], col, z)
    fig.limb(el, ha, radii[1], radii[2], col, z + dz)
    parts.hand(fig, ha, angle_of(el, ha), hand, col, z + 2 * dz, claws=True)


def hind_leg(fig, hip, heel, paw, lengths, radii, col, z):
    """A digitigrade leg: thigh and shin reach for the raised heel, the long foot bone runs on to the paw.

    lengths = (thigh, shin); radii = ((r0, r1) of the thigh, of the shin, of the foot bone), each bone 0.01
    above the one before it.
    """
    knee, heel = two_bone(hip, heel, lengths[0], lengths[1])
    for k, (a, b) in enumerate(((hip, knee), (knee, heel), (heel, paw))):
        fig.limb(a, b, radii[k][0], radii[k][1], col, z + 0.01 * k)


def look_frames(creature, b, look, walk_pose, death_pose, size, death_w, shadow, pool):
    """The walk and the death frames of a catalogue kind built from a Look.

    With walk_n and death_n the counts of its walk and death pictures, walk frame i is
    walk_pose(i / walk_n); death frame i is death_pose(i / (death_n - 1)), the last one with
    the dead face (look(dead=True)) lying in pool(ctx, j). The others stand on a contact shadow: shadow =
    (x offset from the hip, y, rx, ry, alpha).
    """
    w, h = size
    walk_names, death_names = creature.frames("walk"), creature.frames("death")
    walk_n, death_n = len(walk_names), len(death_names)

    def frame(pose, dead, ground):
        def fn(ctx, scale):
            j = solve(b, pose)
            if ground is None:
                D.shadow_ellipse(ctx, j.hip[0] + shadow[0], *shadow[1:])
            else:
                ground(ctx, j)
            build(j, look(dead=dead)).draw(ctx)

        return fn

    def walk(i):
        return frame(walk_pose(i / walk_n), False, None)

    def death(i):
        last = i == death_n - 1
        return frame(death_pose(i / max(1, death_n - 1)), last, pool if last else None)

    return strip(walk_names, walk, w, h) + strip(death_names, death, death_w, h)
