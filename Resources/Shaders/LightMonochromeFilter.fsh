// Light black and white: the luminance lifted towards white and its contrast
// softened, a faded, washed-out grey. The lift is scaled by alpha so that
// premultiplied edges never turn brighter than their coverage.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    float light = mix(grey, c.a, 0.45);
    gl_FragColor = vec4(vec3(light), c.a);
}
