"""A side-view humanoid: bone lengths, a pose, and the joints they give."""
from dataclasses import dataclass, field

from .rig import fk, lerp2, two_bone, up


@dataclass
class Build:
    thigh: float = 33.0
    shin: float = 33.0
    torso: float = 44.0
    neck: float = 8.0
    head: float = 13.0       # head radius
    upper: float = 26.0      # upper arm
    fore: float = 24.0       # forearm with hand
    foot: float = 12.0       # foot length (toe forward)
    shoulder_at: float = 0.9  # shoulder height along the spine


@dataclass
class Pose:
    hip: tuple = (50.0, 80.0)
    torso: float = 0.0        # spine angle from vertical, + leans forward
    neck: float = 0.0         # neck angle relative to the spine
    head_tilt: float = 0.0    # head rotation, + nods forward
    # legs: a foot target (IK) or thigh/shin angles (FK); f = near side, b = far side
    foot_f: tuple = None
    foot_b: tuple = None
    thigh_f: float = 0.0
    shin_f: float = 0.0
    thigh_b: float = 0.0
    shin_b: float = 0.0
    toe_f: float = 90.0       # foot direction (90 = flat, pointing forward)
    toe_b: float = 90.0
    arm_f: float = 0.0
    fore_f: float = 0.0
    arm_b: float = 0.0
    fore_b: float = 0.0
    extra: dict = field(default_factory=dict)


class Joints:
    pass


def solve(b, p, knee_bend=1.0):
    j = Joints()
    j.hip = p.hip
    j.chest = up(p.hip, p.torso, b.torso)
    j.shoulder = lerp2(p.hip, j.chest, b.shoulder_at)
    j.neck = up(j.chest, p.torso + p.neck, b.neck)
    j.head = up(j.neck, p.torso + p.neck, b.head * 0.8)
    j.head_angle = p.torso + p.neck + p.head_tilt
    for s in ("f", "b"):
        foot = getattr(p, "foot_" + s)
        if foot is not None:
            knee, foot = two_bone(p.hip, foot, b.thigh, b.shin, knee_bend)
        else:
            knee = fk(p.hip, getattr(p, "thigh_" + s), b.thigh)
            foot = fk(knee, getattr(p, "shin_" + s), b.shin)
        setattr(j, "knee_" + s, knee)
        setattr(j, "ankle_" + s, foot)
        setattr(j, "toe_" + s, fk(foot, getattr(p, "toe_" + s), b.foot))
        elbow = fk(j.shoulder, getattr(p, "arm_" + s), b.upper)
        setattr(j, "elbow_" + s, elbow)
        setattr(j, "hand_" + s, fk(elbow, getattr(p, "fore_" + s), b.fore))
    return j
